// `fxhost report merge`: reads the reports, merges them (frames/report_merge.h), writes the merged
// report and prints what it tells; the exit status is the shot's state.
#include <system_error>
#include <vector>

#include "fxhost/commands/commands.h"
#include "fxhost/core/file_identity.h"
#include "fxhost/core/folders.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/existing_outputs.h"
#include "fxhost/files/output_spec.h"
#include "fxhost/frames/frame_list.h"
#include "fxhost/frames/report.h"
#include "fxhost/frames/report_merge.h"

namespace fxhost {
namespace {

// The file a render with the output `output` writes `frame` to, "" when it writes no numbered images.
std::string FrameFileOf(const std::string& output, int frame) {
  try {
    const OutputSpec spec = ParseOutputSpec(output, 2);
    return spec.kind == OutputKind::kImages ? OutputPathFor(spec, frame).string() : std::string();
  } catch (const std::exception&) {
    return {};  // no output pattern of numbered files
  }
}

// The file the reports' render writes for `frame`, when it holds a frame (taken from the folder the
// merge runs in, as the render took it).
std::string ExistingOutput(const nlohmann::json& run, int frame) {
  const std::string file = FrameFileOf(run.value("output", ""), frame);
  return !file.empty() && IsExistingFrame(file) ? file : std::string();
}

// Whether the file a report says a frame went to is still there and not empty: its own file, or the
// render's movie. A render to null has nothing to look for.
bool StillThere(const nlohmann::json& run, const nlohmann::json& frame) {
  const std::string output = frame.value("output", "");
  if (!output.empty()) return IsExistingFrame(output);
  try {
    const OutputSpec spec = ParseOutputSpec(run.at("output").get<std::string>(), 1);
    return spec.kind != OutputKind::kMovie || IsExistingFrame(OutputPathFor(spec, 0));
  } catch (const std::exception&) {
    return true;  // no output the merge knows how to look for
  }
}

// Refuses a merged report `path` that would replace a file the shot depends on: a report it merges, a
// frame or movie the reports name, the plug-in they ran, or fxhost's own files (compared as the system
// knows the files, so a link or a hard link to one is refused too).
void CheckMergedReportFile(const std::string& path, std::span<const NamedReport> reports) {
  const std::string what = "report merge --output " + Quoted(path);
  if (const auto protected_file = ProtectedFileAt(path))
    throw InputError(what + " would overwrite " + *protected_file);
  const std::optional<FileId> target = IdentityOf(path);
  if (!target) return;  // a new file replaces nothing
  const auto same = [&](const std::string& file) { return !file.empty() && IdentityOf(file) == target; };
  for (const NamedReport& r : reports) {
    if (same(r.name)) throw InputError(what + " would overwrite the report it merges, " + Quoted(r.name));
    const nlohmann::json& run = r.report["run"];
    if (same(run.value("plugin", "")))
      throw InputError(what + " would overwrite the plug-in the reports ran");
    if (same(run.value("output", ""))) throw InputError(what + " would overwrite the reports' output");
    for (const nlohmann::json& frame : r.report["frames"]) {
      const int number = frame["frame"].get<int>();
      for (const std::string& file :
           {frame.value("output", ""), FrameFileOf(run.value("output", ""), number)}) {
        if (same(file))
          throw InputError(what + " would overwrite frame " + std::to_string(number) + " of the shot, " +
                           Quoted(file));
      }
    }
  }
}

}  // namespace

int ReportMergeCommand(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<std::vector<int>> shot_frames;
  if (options.frames) shot_frames = ParseFrameList(*options.frames);
  if (options.reports.empty()) throw InputError("report merge: no reports to merge");
  std::vector<NamedReport> reports;
  for (const std::string& path : options.reports) reports.push_back(ReadReportFile(path));
  if (!options.merged_report.empty()) CheckMergedReportFile(options.merged_report, reports);
  const nlohmann::json merged = MergeReports(reports, shot_frames, ExistingOutput, StillThere);
  if (!options.merged_report.empty()) {
    try {
      WriteReport(options.merged_report, merged);
    } catch (const std::runtime_error& e) {
      out << MergeSummaryText(merged) << std::flush;
      err << "fxhost: " << e.what() << "\n";
      return kExitMergeNotWritten;
    }
  }
  out << MergeSummaryText(merged) << std::flush;
  return merged["summary"]["complete"].get<bool>() ? kExitOk : kExitFailed;
}

}  // namespace fxhost
