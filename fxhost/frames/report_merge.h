#pragma once
// `fxhost report merge`: the reports of a shot rendered in pieces (a farm's tasks, re-runs of the
// ones that did not finish) made into one report of the shot, in frame order, with what is missing.
//
// Each frame is taken from the reports in the order given, a later report's entry replacing an
// earlier one's (a re-run is newer), except that a "skipped" entry (the re-run found the file) never
// replaces a "rendered" one, which tells what is in the file. The merged report has the shape of a
// render's report (see report.h) with:
//   "merged_from": the report files, in order; each frame's "report": the file it was taken from;
//   frames no report names: {"frame": F, "status": "unreported", "output": FILE} when their file
//   exists (a run killed before its report caught up), else {"frame": F, "status": "missing"};
//   "summary": {"frames", "rendered", "skipped", "unreported", "failed", "missing", "failed_frames",
//               "missing_frames", "unverified_frames" (there, but no report rendered them, so no
//               checksum is known: skipped or unreported), "render_seconds", "partial_reports" and
//               "empty_reports" (the reports of runs cut short, and with no frames),
//               "frame_list_known" (--frames, or "shot_frames" recorded by the tasks' renders),
//               "complete"}.
// A shot is complete when no frame is missing or failed, it has frames, and, where its frame list is
// not known, no report was cut short or empty (either may hide frames the reports do not name).

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fxhost {

struct NamedReport {
  std::string name;  // the file, as given
  nlohmann::json report;
};

// Reads a render's report. Throws InputError naming the file when it is not a regular file, cannot be
// read or is not a report, and naming the file and the field when a field has the wrong type.
NamedReport ReadReportFile(const std::string& path);

// The file of a frame that no report names, when it exists (empty when not, or not known).
using ExistingFrameFile = std::function<std::string(const nlohmann::json& run, int frame)>;

// Whether what a report says a frame wrote (its entry `frame`, of the render `run`) is still there.
using FrameStillThere = std::function<bool(const nlohmann::json& run, const nlohmann::json& frame)>;

// The merged report of the shot made of `shot_frames` (none: the "shot_frames" the reports' renders
// recorded, else the frames the reports name);
// `existing_file` tells the frames no report names that are there all the same, `still_there` the
// rendered or skipped frames whose file has gone since (those are missing: "status": "missing" with
// the entry's "output" and "was": its status). Throws InputError when there are no reports, or when
// reports of different renders are mixed (their depth, size, frame rate, output or shot frames differ).
nlohmann::json MergeReports(std::span<const NamedReport> reports,
                            const std::optional<std::vector<int>>& shot_frames,
                            const ExistingFrameFile& existing_file = {},
                            const FrameStillThere& still_there = {});

// What a merged report tells, in a few lines: the counts, then the missing, failed and unverified
// frames as compact lists ("24-29,31").
std::string MergeSummaryText(const nlohmann::json& merged);

// "0-3,7,9-10" for ascending frames.
std::string CompactFrameList(std::span<const int> frames);

}  // namespace fxhost
