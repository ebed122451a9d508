/*
 * Builds a render's JSON report and writes it to a file. ReportJson walks the frame results once.
 * It lists each frame through FrameResultJson while gathering the failed frame numbers, the
 * skipped count and the summed render time for SummaryJson. ReportText dumps with two-space
 * indents. Only when that dump rejects a string that is not UTF-8 does it dump again from an
 * escaped copy. WriteReport makes the folder and writes that text atomically.
 */
#include "fxhost/frames/report.h"

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/folders.h"
#include "fxhost/core/quoted.h"

namespace fxhost {

nlohmann::json FrameResultJson(const FrameResult& frame) {
  return {{"frame", frame.frame},
          {"status", FrameStatusName(frame)},
          {"succeeded", frame.succeeded},
          {"result", frame.result},
          {"message", frame.message},
          {"seconds", frame.seconds},  // the whole frame, reading and writing included
          {"render_seconds", frame.render_seconds},
          {"checksum", frame.checksum},
          {"output", frame.output},
          {"held", frame.held}};
}

nlohmann::json RunJson(const RunInfo& run) {
  nlohmann::json json = {{"plugin", run.plugin}, {"command", run.command},
                         {"depth", run.depth},   {"width", run.width},
                         {"height", run.height}, {"fps", run.fps},
                         {"jobs", run.jobs},     {"output", run.output},
                         {"host", run.host},     {"render_protocol", run.render_protocol}};
  // The key is left out for runs that render the whole shot, so a merge reads its absence as no
  // recorded shot.
  if (!run.shot_frames.empty()) json["shot_frames"] = run.shot_frames;
  return json;
}

nlohmann::json SummaryJson(long long frames, const std::vector<int>& failed_frames, long long skipped,
                           double wall_seconds, double render_seconds, const HeldResources& held_at_end) {
  const auto failed = static_cast<long long>(failed_frames.size());
  // Every frame not listed as failed counts as succeeded, skipped ones included. frames_per_second
  // is taken over wall time with skipped frames included: 24 frames in 1.5 s give 16.0, and the
  // rate is zero when no time passed.
  return {{"frames", frames},
          {"succeeded", frames - failed},
          {"failed", failed},
          {"failed_frames", failed_frames},
          {"skipped", skipped},
          {"wall_seconds", wall_seconds},
          {"render_seconds", render_seconds},
          {"frames_per_second", wall_seconds > 0 ? static_cast<double>(frames) / wall_seconds : 0.0},
          {"held_at_end", held_at_end}};
}

nlohmann::json ReportJson(const RunInfo& run, std::span<const FrameResult> frames, double wall_seconds,
                          const HeldResources& held_at_end) {
  nlohmann::json frame_list = nlohmann::json::array();
  std::vector<int> failed_frames;
  double render_seconds = 0;
  long long skipped = 0;
  for (const FrameResult& f : frames) {
    frame_list.push_back(FrameResultJson(f));
    if (!f.succeeded) failed_frames.push_back(f.frame);
    if (f.skipped) ++skipped;
    // This is a sum of per-frame times, so it can exceed wall_seconds when frames overlap.
    render_seconds += f.render_seconds;
  }
  nlohmann::json report = {
      {"fxhost_report", 1},
      {"run", RunJson(run)},
      {"frames", frame_list},
      {"summary", SummaryJson(static_cast<long long>(frames.size()), failed_frames, skipped, wall_seconds,
                              render_seconds, held_at_end)},
  };
  // Only a stopped run gets this key, and it goes under the summary, not under the run.
  if (!run.stopped_by.empty()) report["summary"]["stopped_by"] = run.stopped_by;
  return report;
}

namespace {

// `value` with every string and key valid UTF-8, as JSON must be: a file name's bytes that are not
// UTF-8 are spelled \xNN (JSON then writes the backslash as "\\x").
nlohmann::json ValidUtf8(const nlohmann::json& value) {
  // Strings are re-spelled by EscapedText; numbers, booleans and null pass through unchanged.
  if (value.is_string()) return EscapedText(value.get_ref<const std::string&>(), false);
  if (value.is_array()) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : value) array.push_back(ValidUtf8(item));
    return array;
  }
  if (value.is_object()) {
    nlohmann::json object = nlohmann::json::object();
    // Object keys go through EscapedText as well as their values.
    for (const auto& [key, item] : value.items()) object[EscapedText(key, false)] = ValidUtf8(item);
    return object;
  }
  return value;
}

}  // namespace

std::string ReportText(const nlohmann::json& value) {
  try {
    // nlohmann's dump throws type_error on a string that is not valid UTF-8, so the escaped copy
    // is built only for such reports.
    return value.dump(2);
  } catch (const nlohmann::json::type_error&) {  // a name that is not UTF-8
    return ValidUtf8(value).dump(2);
  }
}

void WriteReport(const std::filesystem::path& path, const nlohmann::json& report) {
  // MakeFoldersFor takes a span of paths; this is a one-element span over the report's path.
  MakeFoldersFor(std::span(&path, 1));
  WriteFileAtomically(path, ReportText(report) + "\n");
}

}  // namespace fxhost
