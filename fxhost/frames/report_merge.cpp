/*
 * Reads fxhost render reports from disk, checking the type of each field the merge reads, and
 * merges one shot's reports into a single report. MergeReports checks that the reports share the
 * shot's settings, keeps one entry per frame number and settles the shot's frame list. It then
 * walks that list in order, classing each frame as rendered, skipped, failed, unreported or
 * missing with the help of the two file callbacks. MergeSummaryText turns the merged summary into
 * a few lines, using CompactFrameList for frame ranges.
 */
#include "fxhost/frames/report_merge.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/frames/frame_list.h"

namespace fxhost {
namespace {

// A frame entry's status; reports from before statuses were recorded have "succeeded" alone.
std::string StatusOf(const nlohmann::json& frame) {
  // In a report read by ReadReportFile, an entry has at least one of these two keys, holding the
  // checked type.
  if (frame.contains("status")) return frame["status"].get<std::string>();
  return frame["succeeded"].get<bool>() ? "rendered" : "failed";
}

// The settings every piece of one shot shares.
nlohmann::json ShotSettings(const nlohmann::json& run) {
  nlohmann::json settings;
  // A key absent from a run becomes null, so two runs lacking it agree, while a run lacking it
  // differs from one that has it.
  for (const char* key : {"depth", "width", "height", "fps", "output"})
    settings[key] = run.value(key, nlohmann::json());
  return settings;
}

void CheckSameShot(std::span<const NamedReport> reports) {
  const NamedReport* first = nullptr;
  for (const NamedReport& r : reports) {
    if (r.report["frames"].empty()) continue;  // a task with no frames renders nothing to compare
    // The first report with frames is the reference that each later one is compared against.
    if (!first) {
      first = &r;
      continue;
    }
    const nlohmann::json a = ShotSettings(first->report["run"]);
    const nlohmann::json b = ShotSettings(r.report["run"]);
    for (const auto& [key, value] : a.items()) {
      // b holds every key of a, since ShotSettings sets the same five keys for any run.
      if (b[key] != value)
        throw InputError("reports of different renders: " + key + " is " + value.dump() + " in \"" +
                         first->name + "\" but " + b[key].dump() + " in \"" + r.name + "\"");
    }
  }
}

bool IsFrameNumber(const nlohmann::json& value) {
  // Unsigned values only need the upper bound; floats such as 3.0 fail both tests and are not
  // frame numbers.
  if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
  if (!value.is_number_integer()) return false;
  const long long n = value.get<long long>();
  return n >= INT_MIN && n <= INT_MAX;
}

// The shot's frames as the reports' renders recorded them ("shot_frames", when they rendered shares),
// nothing when none did. Throws InputError when two reports record different shots.
std::optional<std::vector<int>> RecordedShotFrames(std::span<const NamedReport> reports) {
  const NamedReport* first = nullptr;
  for (const NamedReport& r : reports) {
    // An empty string counts as no recorded shot, just like an absent key.
    const std::string list = r.report["run"].value("shot_frames", "");
    if (list.empty()) continue;
    if (!first) {
      first = &r;
      continue;
    }
    const std::string first_list = first->report["run"]["shot_frames"];
    // The lists are compared as text, so two spellings of the same frames, such as "0-9" and
    // "0-4,5-9", count as different shots.
    if (list != first_list)
      throw InputError("reports of different renders: shot_frames is \"" + first_list + "\" in \"" +
                       first->name + "\" but \"" + list + "\" in \"" + r.name + "\"");
  }
  if (!first) return std::nullopt;
  try {
    return ParseFrameList(first->report["run"]["shot_frames"].get<std::string>());
  } catch (const InputError& e) {
    // The parser's message gets the report's name and the field's place put in front of it.
    throw InputError("report " + Quoted(first->name) + ": run: shot_frames: " + e.what());
  }
}

nlohmann::json FrameArray(const std::vector<int>& frames) {
  return nlohmann::json(frames);
}

}  // namespace

namespace {

const char* TypeName(nlohmann::json::value_t type) {
  switch (type) {
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::null:
      return "null";
    // All three kinds of number fall here, so a message never tells them apart.
    default:
      return "a number";
  }
}

// Checks that `object[key]`, when there, has the type `want` (number_float: any number); names the
// file, `where` and the field otherwise.
void CheckField(const nlohmann::json& object, const char* key, nlohmann::json::value_t want,
                const std::string& path, const std::string& where) {
  const auto it = object.find(key);
  // An absent field passes; callers that need the field check for it themselves.
  if (it == object.end()) return;
  // number_float stands for any number, so an integer 0 passes as seconds.
  const bool fits = want == nlohmann::json::value_t::number_float ? it->is_number() : it->type() == want;
  if (!fits) {
    throw InputError("report " + Quoted(path) + ": " + where + "\"" + key + "\" is " + TypeName(it->type()) +
                     ", not " + TypeName(want));
  }
}

}  // namespace

NamedReport ReadReportFile(const std::string& path) {
  std::error_code error;
  // With an error_code, is_regular_file reports a failure as false instead of throwing, so a
  // missing path also gives this message.
  if (!std::filesystem::is_regular_file(path, error))
    throw InputError("report " + Quoted(path) + " is not a file");  // a FIFO would wait for ever
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("report " + Quoted(path) + " cannot be read");
  // Parsing with exceptions off yields a discarded value on bad JSON, which the next check
  // catches.
  NamedReport named{path, nlohmann::json::parse(in, nullptr, false)};
  const nlohmann::json& r = named.report;
  const auto not_a_report = [&] { return InputError(Quoted(path) + " is not an fxhost render report"); };
  if (r.is_discarded() || !r.is_object() || !r.contains("fxhost_report")) throw not_a_report();
  using Type = nlohmann::json::value_t;
  CheckField(r, "fxhost_report", Type::number_float, path, "");
  // Only version 1 is read. fxhost_report was just checked to be a number, so a string "1" is
  // reported as a type error rather than as a non-report.
  if (r["fxhost_report"] != 1 || !r.contains("frames") || !r.contains("run")) throw not_a_report();
  // run and frames are type-checked before r["run"] and the loop over the frames read them.
  CheckField(r, "run", Type::object, path, "");
  CheckField(r, "frames", Type::array, path, "");
  CheckField(r["run"], "output", Type::string, path, "run: ");
  CheckField(r, "partial", Type::boolean, path, "");
  CheckField(r["run"], "shot_frames", Type::string, path, "run: ");
  for (const auto& frame : r["frames"]) {
    if (!frame.is_object() || !frame.contains("frame"))
      throw InputError("report " + Quoted(path) + ": a frame entry without a frame number");
    if (!IsFrameNumber(frame["frame"])) {
      throw InputError("report " + Quoted(path) + ": a frame entry's \"frame\" is " + frame["frame"].dump() +
                       ", not a whole number from " + std::to_string(INT_MIN) + " to " +
                       std::to_string(INT_MAX));
    }
    // The number is known to fit here, since IsFrameNumber passed.
    const std::string where = "frame " + std::to_string(frame["frame"].get<long long>()) + ": ";
    for (const char* key : {"status", "message", "checksum", "output", "report"})
      CheckField(frame, key, Type::string, path, where);
    CheckField(frame, "succeeded", Type::boolean, path, where);
    for (const char* key : {"seconds", "render_seconds", "result"})
      CheckField(frame, key, Type::number_float, path, where);
    // StatusOf relies on one of these two keys being present.
    if (!frame.contains("status") && !frame.contains("succeeded"))
      throw InputError("report " + Quoted(path) + ": " + where + "neither \"status\" nor \"succeeded\"");
  }
  return named;
}

nlohmann::json MergeReports(std::span<const NamedReport> reports,
                            const std::optional<std::vector<int>>& shot_frames,
                            const ExistingFrameFile& existing_file, const FrameStillThere& still_there) {
  if (reports.empty()) throw InputError("report merge: no reports to merge");
  CheckSameShot(reports);
  std::map<int, nlohmann::json> chosen;
  for (const NamedReport& r : reports) {
    for (const nlohmann::json& frame : r.report["frames"]) {
      const std::string status = StatusOf(frame);
      if (status == "missing" || status == "unreported") continue;  // a merged report's gaps
      // try_emplace adds an empty entry for a new number; frame numbers fit an int in reports read
      // by ReadReportFile.
      auto [it, is_new] = chosen.try_emplace(frame["frame"].get<int>());
      // If report A rendered frame 5 and a later report B skipped it, A's entry stays; had B
      // failed it, B's entry would replace A's.
      if (!is_new && status == "skipped" && it->second["status"] == "rendered") continue;
      it->second = frame;
      // The status is written out so that entries from reports with only "succeeded" get one, and
      // "report" names the file the entry came from.
      it->second["status"] = status;
      it->second["report"] = r.name;
    }
  }

  // The shot's frames: as given, else as the tasks' renders recorded them (a task rendering a share),
  // else the frames the reports name; then a report cut short, or one with no frames, may hide frames
  // the shot has, and the shot cannot be called complete.
  std::optional<std::vector<int>> listed = shot_frames;
  if (!listed) listed = RecordedShotFrames(reports);
  std::vector<int> frames;
  if (listed) {
    frames = *listed;
  } else {
    for (const auto& entry : chosen) frames.push_back(entry.first);
  }
  // A given list may come in any order; sorting makes the walk below, and so the merged frame
  // list, ascending.
  std::sort(frames.begin(), frames.end());
  std::vector<std::string> partial_reports, empty_reports;
  for (const NamedReport& r : reports) {
    if (r.report.value("partial", false)) partial_reports.push_back(r.name);
    if (r.report["frames"].empty()) empty_reports.push_back(r.name);
  }
  // With a known list, missing frames are found by the walk, so partial or empty reports can no
  // longer hide any.
  const bool reports_tell_all = listed || (partial_reports.empty() && empty_reports.empty());

  nlohmann::json run = nlohmann::json::object();
  nlohmann::json merged_from = nlohmann::json::array();
  for (const NamedReport& r : reports) {
    merged_from.push_back(r.name);
    // run comes from the first report with frames, the same one CheckSameShot compared against. It
    // stays empty when no report has frames, and existing_file is then not called.
    if (run.empty() && !r.report["frames"].empty()) run = r.report["run"];
  }
  nlohmann::json frame_list = nlohmann::json::array();
  std::vector<int> missing, failed, unverified;
  long long rendered = 0, skipped = 0, unreported = 0;
  double render_seconds = 0;
  for (int number : frames) {
    const auto it = chosen.find(number);
    if (it == chosen.end()) {
      // An empty name, an empty callback or an empty run makes the frame missing.
      const std::string file = existing_file && !run.empty() ? existing_file(run, number) : std::string();
      if (file.empty()) {
        missing.push_back(number);
        frame_list.push_back({{"frame", number}, {"status", "missing"}});
      } else {
        ++unreported;
        unverified.push_back(number);
        frame_list.push_back({{"frame", number}, {"status", "unreported"}, {"output", file}});
      }
      continue;
    }
    const nlohmann::json& frame = it->second;
    const std::string status = frame["status"];
    // Failed entries are not checked against the disk, and an empty callback trusts the report.
    if ((status == "rendered" || status == "skipped") && still_there && !still_there(run, frame)) {
      // Rendered once, but its file has gone (deleted, or emptied) since.
      missing.push_back(number);
      frame_list.push_back({{"frame", number},
                            {"status", "missing"},
                            {"was", status},
                            {"output", frame.value("output", "")},
                            {"report", frame["report"]}});
      continue;
    }
    if (status == "rendered") {
      ++rendered;
    } else if (status == "skipped") {
      ++skipped;
      // A skipped entry is kept only when no report rendered this frame, so no checksum of its
      // file is known.
      unverified.push_back(number);
    } else {
      failed.push_back(number);
    }
    // Older or merged entries may lack render_seconds; only numbers are added, and frames found
    // missing add nothing.
    if (frame.contains("render_seconds") && frame["render_seconds"].is_number())
      render_seconds += frame["render_seconds"].get<double>();
    frame_list.push_back(frame);
  }

  // complete needs no missing or failed frame, at least one frame, and reports that tell all. For
  // example, with no --frames and one report cut short, every named frame rendered still gives
  // false.
  return {
      {"fxhost_report", 1},
      {"merged_from", merged_from},
      {"run", run},
      {"frames", frame_list},
      {"summary",
       {{"frames", frames.size()},
        {"rendered", rendered},
        {"skipped", skipped},
        {"unreported", unreported},
        {"failed", failed.size()},
        {"missing", missing.size()},
        {"failed_frames", FrameArray(failed)},
        {"missing_frames", FrameArray(missing)},
        {"unverified_frames", FrameArray(unverified)},
        {"render_seconds", render_seconds},
        {"partial_reports", partial_reports},
        {"empty_reports", empty_reports},
        {"frame_list_known", listed.has_value()},
        {"complete", missing.empty() && failed.empty() && !frames.empty() && reports_tell_all}}},
  };
}

std::string CompactFrameList(std::span<const int> frames) {
  std::string text;
  for (std::size_t i = 0; i < frames.size();) {
    // j extends over the run of consecutive numbers starting at i: 0,1,2,3,7 gives j=3 for i=0,
    // written "0-3".
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(frames[i]);
    // A run of one number is written alone, so 7 stays "7".
    if (j > i) text += "-" + std::to_string(frames[j]);
    i = j + 1;
  }
  return text;
}

std::string MergeSummaryText(const nlohmann::json& merged) {
  const nlohmann::json& s = merged["summary"];
  std::string text = std::to_string(s["frames"].get<long long>()) +
                     " frames: " + std::to_string(s["rendered"].get<long long>()) + " rendered, " +
                     std::to_string(s["skipped"].get<long long>()) + " skipped, " +
                     std::to_string(s["unreported"].get<long long>()) + " unreported, " +
                     std::to_string(s["failed"].get<long long>()) + " failed, " +
                     std::to_string(s["missing"].get<long long>()) + " missing (from " +
                     std::to_string(merged["merged_from"].size()) + " reports)\n";
  for (const char* key : {"missing_frames", "failed_frames", "unverified_frames"}) {
    const std::vector<int> list = s[key].get<std::vector<int>>();
    if (list.empty()) continue;
    std::string what = key;
    // The label is the key up to its underscore: "missing_frames" gives "missing".
    what.resize(what.find('_'));
    if (what == "unverified") what = "there but rendered in no report (no checksum)";
    text += what + ": " + CompactFrameList(list) + "\n";
  }
  // An absent key reads as true, so merged reports without it skip these notes.
  if (!s.value("frame_list_known", true)) {
    // Without the shot's frame list only the reports tell which frames it has.
    const auto names = [](const nlohmann::json& list) {
      std::string joined;
      for (const auto& name : list) joined += (joined.empty() ? "" : ", ") + Quoted(name.get<std::string>());
      return joined;
    };
    if (!s["partial_reports"].empty())
      text += "cut short (\"partial\": its run did not finish): " + names(s["partial_reports"]) + "\n";
    if (!s["empty_reports"].empty()) text += "no frames: " + names(s["empty_reports"]) + "\n";
    // The note appears when the reports named no frames at all, or when some reports were cut
    // short or empty.
    if (s["frames"].get<long long>() == 0 || !s["partial_reports"].empty() || !s["empty_reports"].empty())
      text += "the shot's frames are not known (give them with --frames)\n";
  }
  text += s["complete"].get<bool>() ? "shot complete\n" : "shot INCOMPLETE\n";
  return text;
}

}  // namespace fxhost
