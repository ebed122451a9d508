// What a render and a merge tell about a shot is true: no two frames are written to one file, no input
// is overwritten, a movie is never written in shares, a resumed run repairs what a full disk left
// empty, a merge calls a shot complete only when every frame's file is still there, and any file name
// (not UTF-8, with newlines or escape codes) is reported and logged so that a person can read it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::TempFolder;

// Each case is one fxhost run in a folder of its own: prepare lays out the folder and returns the
// arguments, status and said are checked against what the run gave back, and check then looks at
// the folder; check does nothing by default, so cases that only test the outcome leave it out.
struct ShotCase {
  const char* what;
  // Prepares the folder and returns fxhost's arguments.
  std::function<std::vector<std::string>(const TempFolder&)> prepare;
  // The exit status expected; the cases below pair 0 with a run that did everything, 1 with a
  // merge that finds the shot incomplete, 2 with arguments or inputs refused, and 3 with a merged
  // report that cannot be written.
  int status;
  std::string said;  // in standard error, or in standard output for a merge that runs
  // What the folder must hold afterwards.
  std::function<void(const TempFolder&)> check = [](const TempFolder&) {};
};

// Cases run one after another, each in a new TempFolder, so no file one case makes can change what
// the next one sees.
void RunCases(const std::vector<ShotCase>& cases) {
  for (const ShotCase& c : cases) {
    // Labels every failure below with the case's description.
    SCOPED_TRACE(c.what);
    const TempFolder folder("shot-truth");
    // prepare runs first because it may render a shot or plant files the arguments name. Fxhost
    // runs the program in this process and adds the plug-in for render and info.
    const Outcome run = Fxhost(c.prepare(folder));
    EXPECT_EQ(run.status, c.status) << run.err << run.out;
    // Both streams are searched together, so said may come from either. An empty said always
    // matches, because find("") returns 0.
    EXPECT_NE((run.err + run.out).find(c.said), std::string::npos) << run.err << run.out;
    // check runs even when the status was wrong, so one failing case also shows what it left on
    // disk.
    c.check(folder);
  }
}

// The path of `name` inside the case's folder, as a string for fxhost's arguments.
std::string Path(const TempFolder& folder, const std::string& name) {
  return (folder / name).string();
}

// Four raw frames with a report, as a farm task renders them.
void RenderShot(const TempFolder& folder) {
  // With "#" replaced by each frame number, this writes f_0.raw to f_3.raw and the report r.json
  // that the merge cases read.
  const Outcome run = Fxhost({"render", "--quiet", "--size", "32x18", "--frames", "0-3", "--output",
                              Path(folder, "f_#.raw"), "--report", Path(folder, "r.json")});
  // ASSERT_EQ returns only from RenderShot, so on failure the case still runs its merge and fails
  // on that too.
  ASSERT_EQ(run.status, 0) << run.err;
}

TEST(ShotTruth, NoTwoWritesMeetAndNoInputIsOverwritten) {
  RunCases({
      {"frames whose names meet after .. is taken",
       [](const TempFolder& f) {
         // Frame 0 gives o/x0/../same.raw and frame 1 gives o/x1/../same.raw. Both lead to
         // o/same.raw, so the run is refused before it makes any folder.
         return std::vector<std::string>{"render", "--frames", "0-2", "--output",
                                         Path(f, "o/x#/../same.raw")};
       },
       2, "frames 0 and 1 would both be written to \"",
       [](const TempFolder& f) { EXPECT_FALSE(std::filesystem::exists(f / "o")) << "a stray folder"; }},
      {"a name with .. written where it leads, with no stray folder",
       [](const TempFolder& f) {
         // o/x/../f_#.raw leads to o/f_#.raw. The check expects the files in o and no o/x left
         // behind.
         return std::vector<std::string>{"render", "--quiet",  "--frames",
                                         "0-1",    "--output", Path(f, "o/x/../f_#.raw")};
       },
       0, "",
       [](const TempFolder& f) {
         EXPECT_TRUE(std::filesystem::exists(f / "o/f_1.raw"));
         EXPECT_FALSE(std::filesystem::exists(f / "o/x"));
       }},
      {"a movie in shares",
       [](const TempFolder& f) {
         // Half of the frames into one movie file is refused before anything is written, so the
         // folder stays empty.
         return std::vector<std::string>{"render", "--frames", "0-3",           "--share",
                                         "1/2",    "--output", Path(f, "m.mov")};
       },
       2, "a movie is one file, which tasks cannot write in shares; render image files per task",
       [](const TempFolder& f) { EXPECT_EQ(f.Files(), std::vector<std::string>{}); }},
      {"an empty share (an unset variable)",
       [](const TempFolder& f) {
         // An empty --share is refused, not read as "no share", so a task whose variable is unset
         // cannot render every frame.
         return std::vector<std::string>{"render",   "--frames",        "0-3", "--share", "",
                                         "--output", Path(f, "f_#.raw")};
       },
       2, "--share \"\": not I/N",
       [](const TempFolder& f) { EXPECT_EQ(f.Files(), std::vector<std::string>{}); }},
      {"a resumed run repairs an empty frame",
       [](const TempFolder& f) {
         // An empty file counts as unwritten even with --skip-existing. A non-empty one is kept as
         // it is.
         std::ofstream(f / "f_0.raw").close();  // what a write cut short by a full disk left
         std::ofstream(f / "f_1.raw") << "kept";
         return std::vector<std::string>{"render", "--size",          "32x18",    "--frames",
                                         "0-1",    "--skip-existing", "--output", Path(f, "f_#.raw")};
       },
       0, "frame 1: skipped",
       [](const TempFolder& f) {
         // A raw frame of 32x18 pixels at 4 bytes each is 2304 bytes, so frame 0 was rendered
         // again in full.
         EXPECT_EQ(std::filesystem::file_size(f / "f_0.raw"), 32u * 18u * 4u);
         EXPECT_EQ(FileBytes(f / "f_1.raw"), "kept");
       }},
      {"a merge over the report it merges",
       [](const TempFolder& f) {
         RenderShot(f);
         // "./r.json" is spelled differently from the input "r.json", so the refusal must compare
         // where the paths lead, not the strings.
         return std::vector<std::string>{"report", "merge", "--output", Path(f, "./r.json"),
                                         Path(f, "r.json")};
       },
       2, "would overwrite the report it merges",
       [](const TempFolder& f) {
         // The shot's report still lists its 4 frames.
         EXPECT_EQ(ReadJson(f / "r.json")["frames"].size(), 4u) << "the input changed";
       }},
  });
}

// A copy of the shot's report with `change` made to it.
std::string ChangedReport(const TempFolder& folder, const std::string& name,
                          const std::function<void(nlohmann::json&)>& change) {
  // The shot's report must already exist, so each caller runs RenderShot first. The changed copy
  // is written under `name` and r.json is left unchanged.
  nlohmann::json report = ReadJson(folder / "r.json");
  change(report);
  std::ofstream(folder / name) << report.dump();
  return Path(folder, name);
}

TEST(ShotTruth, AMergeCallsAShotCompleteOnlyWhenItIs) {
  RunCases({
      {"every frame there",
       [](const TempFolder& f) {
         RenderShot(f);
         // The whole shot is asked for and each of its four frames was rendered and is still on
         // disk.
         return std::vector<std::string>{"report", "merge", "--frames", "0-3", Path(f, "r.json")};
       },
       0, "4 rendered, 0 skipped, 0 unreported, 0 failed, 0 missing"},
      {"a frame's file deleted after it was rendered",
       [](const TempFolder& f) {
         RenderShot(f);
         // The report still says frame 2 was rendered. The merge must look at the disk to see that
         // the frame is gone.
         std::filesystem::remove(f / "f_2.raw");
         return std::vector<std::string>{"report",   "merge",           "--frames",       "0-3",
                                         "--output", Path(f, "m.json"), Path(f, "r.json")};
       },
       1, "missing: 2\n",
       [](const TempFolder& f) {
         // The merged report marks the frame missing and keeps what the render had reported it as.
         const nlohmann::json frame = ReadJson(f / "m.json")["frames"][2];
         EXPECT_EQ(frame["status"], "missing");
         EXPECT_EQ(frame["was"], "rendered");
       }},
      {"a frame's file emptied",
       [](const TempFolder& f) {
         RenderShot(f);
         // A frame emptied after rendering counts as missing, just like a deleted one.
         std::ofstream(f / "f_1.raw").close();
         return std::vector<std::string>{"report", "merge", "--frames", "0-3", Path(f, "r.json")};
       },
       1, "missing: 1\n"},
      {"no reports",
       [](const TempFolder&) {
         return std::vector<std::string>{"report", "merge", "--frames", "0-3"};
       },
       2, "no reports to merge"},
      {"a FIFO for a report",
       [](const TempFolder& f) {
         // The merge must refuse the FIFO without opening it; opening a FIFO with no writer would
         // block.
         mkfifo((f / "fifo.json").c_str(), 0600);
         return std::vector<std::string>{"report", "merge", Path(f, "fifo.json")};
       },
       2, "fifo.json\" is not a file"},
      {"a field of the wrong type",
       [](const TempFolder& f) {
         RenderShot(f);
         return std::vector<std::string>{"report", "merge",
                                         ChangedReport(f, "typed.json", [](nlohmann::json& r) {
                                           // Frame 1's render_seconds becomes a string, so type
                                           // checking must name the file, the frame and the field.
                                           r["frames"][1]["render_seconds"] = "slow";
                                         })};
       },
       2, "typed.json\": frame 1: \"render_seconds\" is a string, not a number"},
      {"a report of a run cut short, without the shot's frames",
       [](const TempFolder& f) {
         RenderShot(f);
         return std::vector<std::string>{"report", "merge",
                                         ChangedReport(f, "cut.json", [](nlohmann::json& r) {
                                           // Removes the fourth entry (frame 3) and marks the run
                                           // unfinished, so the merge reports it as cut short.
                                           r["frames"].erase(3);
                                           r["partial"] = true;
                                         })};
       },
       1, "cut short (\"partial\": its run did not finish): \""},
      {"a report with no frames, without the shot's frames",
       [](const TempFolder& f) {
         RenderShot(f);
         return std::vector<std::string>{
             "report", "merge",
             ChangedReport(f, "none.json", [](nlohmann::json& r) { r["frames"] = nlohmann::json::array(); })};
       },
       1, "0 frames: 0 rendered"},
      {"a task's share, the other task never ran: the frames the render recorded for the shot",
       [](const TempFolder& f) {
         // Only share 0 of 2 over frames 0-3 runs. The expected "missing: 2-3" shows the report
         // still records the whole shot, so the merge knows the other share's frames.
         const Outcome run =
             Fxhost({"render", "--quiet", "--size", "32x18", "--frames", "0-3", "--share", "0/2", "--output",
                     Path(f, "f_#.raw"), "--report", Path(f, "task0.json")});
         EXPECT_EQ(run.status, 0) << run.err;
         return std::vector<std::string>{"report", "merge", Path(f, "task0.json")};
       },
       1, "missing: 2-3\n"},
      {"a frame number past any frame",
       [](const TempFolder& f) {
         RenderShot(f);
         return std::vector<std::string>{
             "report", "merge",
             ChangedReport(f, "far.json", [](nlohmann::json& r) { r["frames"][0]["frame"] = 1e10; })};
       },
       2,
       "far.json\": a frame entry's \"frame\" is 10000000000.0, not a whole number from -2147483648 to "
       "2147483647"},
      {"a merged report that cannot be written: its own exit status",
       [](const TempFolder& f) {
         RenderShot(f);
         // A regular file named "file" stands where the output's folder must go, so the folder
         // cannot be made and the merge exits with 3.
         std::ofstream(f / "file") << "not a folder";
         return std::vector<std::string>{"report", "merge", "--output", Path(f, "file/m.json"),
                                         Path(f, "r.json")};
       },
       3, "cannot make the folder \""},
      {"a version of the wrong type",
       [](const TempFolder& f) {
         RenderShot(f);
         return std::vector<std::string>{
             "report", "merge",
             ChangedReport(f, "version.json", [](nlohmann::json& r) { r["fxhost_report"] = "1"; })};
       },
       2, "version.json\": \"fxhost_report\" is a string, not a number"},
  });
}

TEST(ShotTruth, AnyFileNameIsReportedAndLoggedReadably) {
  RunCases({
      {"a name that is not UTF-8",
       [](const TempFolder& f) {
         // The byte 0xff is not valid UTF-8. The file on disk keeps the raw byte, while the log
         // and the report show it as the four characters \xff.
         return std::vector<std::string>{
             "render", "--frames", "0-1", "--output", Path(f, "f\xff_#.raw"), "--report", Path(f, "r.json")};
       },
       0, "f\\xff_1.raw",
       [](const TempFolder& f) {
         EXPECT_TRUE(std::filesystem::exists(f / "f\xff_1.raw"));
         EXPECT_EQ(ReadJson(f / "r.json")["frames"][1]["output"], Path(f, "f\\xff_1.raw"));
       }},
      {"a name with a newline and an escape code",
       [](const TempFolder& f) {
         // The name holds a newline and an ESC colour code. Both are expected to be shown as
         // escapes, so the line that names the file ends with a real newline only.
         return std::vector<std::string>{"render", "--frames", "0", "--output", Path(f, "a\nb\x1b[31m.raw")};
       },
       0, "a\\nb\\x1b[31m.raw\n"},
  });
  // Runs again outside RunCases, because RunCases only looks for said. Here the log must hold no
  // raw ESC byte anywhere.
  const TempFolder folder("raw-names");
  const Outcome run = Fxhost({"render", "--frames", "0", "--output", Path(folder, "a\nb\x1b[31m.raw")});
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "an escape code reached the log";
}

}  // namespace
}  // namespace fxhost
