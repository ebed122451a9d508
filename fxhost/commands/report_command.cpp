// `fxhost report merge`: reads the reports, merges them (frames/report_merge.h), writes the merged
// report and prints what it tells; the exit status is the shot's state.
#include <system_error>
#include <vector>

#include "fxhost/commands/commands.h"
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

// The file the reports' render writes for `frame`, when it holds a frame (taken from the folder the
// merge runs in, as the render took it).
std::string ExistingOutput(const nlohmann::json& run, int frame) {
  try {
    const OutputSpec spec = ParseOutputSpec(run.at("output").get<std::string>(), 2);
    if (spec.kind != OutputKind::kImages) return {};
    const std::filesystem::path path = OutputPathFor(spec, frame);
    return IsExistingFrame(path) ? path.string() : std::string();
  } catch (const std::exception&) {
    return {};  // no output pattern of numbered files: nothing to look for
  }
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

}  // namespace

int ReportMergeCommand(const Options& options, std::ostream& out) {
  std::optional<std::vector<int>> shot_frames;
  if (options.frames) shot_frames = ParseFrameList(*options.frames);
  if (options.reports.empty()) throw InputError("report merge: no reports to merge");
  if (!options.merged_report.empty()) {
    for (const std::string& path : options.reports) {
      if (CanonicalPath(path) == CanonicalPath(options.merged_report))
        throw InputError("report merge --output " + Quoted(options.merged_report) +
                         " would overwrite the report it merges, " + Quoted(path));
    }
  }
  std::vector<NamedReport> reports;
  for (const std::string& path : options.reports) reports.push_back(ReadReportFile(path));
  const nlohmann::json merged = MergeReports(reports, shot_frames, ExistingOutput, StillThere);
  if (!options.merged_report.empty()) WriteReport(options.merged_report, merged);
  out << MergeSummaryText(merged) << std::flush;
  return merged["summary"]["complete"].get<bool>() ? kExitOk : kExitFailed;
}

}  // namespace fxhost
