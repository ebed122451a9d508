// fxhost stopped by SIGINT or SIGTERM in the middle of a run, as a terminal or a scheduler stops it:
// no new frame starts, no temporary file or folder is left, the report lists the frames done, and the
// exit status is 128 + the signal.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "effect_params.h"
#include "fxhost/files/program.h"
#include "fxhost_cli/child_process.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// Entries of `folder` whose name starts with `prefix`.
std::size_t CountNamed(const std::filesystem::path& folder, const std::string& prefix) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) ++count;
  }
  return count;
}
// Waits (up to two minutes, for slow sanitizer builds) until `ready` or the child has ended.
template <typename Ready>
bool WaitUntil(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct StopCase {
  int signal;
  int exit_status;
  const char* name;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class FxhostStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(FxhostStop, FramesStopCleanlyWithTheReportOfTheFramesDone) {
  const StopCase& c = GetParam();
  TempFolder folder("stop-frames");
  const std::filesystem::path out = folder / "out";
  ChildProcess fxhost(
      ZELKRA_FXHOST_PATH,
      {"render", "--quiet", "--size", "320x180", "--jobs", "2", "--frames", "0-9999", "--output",
       (out / "f_#####.png").string(), "--report", (folder / "report.json").string()},
      folder / "stderr.txt");
  ASSERT_TRUE(fxhost.started());
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(out) && CountNamed(out, "f_") >= 2; }));
  fxhost.Signal(c.signal);
  EXPECT_EQ(fxhost.Wait(), c.exit_status) << fxhost.Output();

  const std::size_t written = CountNamed(out, "f_");
  EXPECT_EQ(CountNamed(out, "."), 0u);  // no temporary file
  EXPECT_LT(written, 10000u);
  EXPECT_NE(fxhost.Output().find(std::string("stopped by ") + c.name), std::string::npos) << fxhost.Output();
  std::ifstream in(folder / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["summary"]["stopped_by"], c.name);
  EXPECT_EQ(report["summary"]["frames"], written);
  EXPECT_EQ(report["summary"]["failed"], 0);
  for (const auto& frame : report["frames"])
    EXPECT_TRUE(std::filesystem::exists(frame["output"].get<std::string>()));
}

TEST_P(FxhostStop, AMovieStoppedLeavesNoFramesAndNoMovie) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const StopCase& c = GetParam();
  TempFolder folder("stop-movie");
  ChildProcess fxhost(
      ZELKRA_FXHOST_PATH,
      {"render", "--quiet", "--size", "160x90", "--jobs", "2", "--frames", "0-9999", "--output",
       (folder / "m.gif").string(), "--report", (folder / "report.json").string()},
      folder / "stderr.txt");
  ASSERT_TRUE(fxhost.started());
  // The movie's temporary file is there from the start; frames are on their way a moment later.
  ASSERT_TRUE(WaitUntil([&] { return CountNamed(folder.path(), ".m.gif") >= 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  fxhost.Signal(c.signal);
  EXPECT_EQ(fxhost.Wait(), c.exit_status) << fxhost.Output();
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"report.json", "stderr.txt"}));
  // The log and the report agree that no frame is in a movie: none is kept.
  std::ifstream in(folder / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["summary"]["succeeded"], 0);
  EXPECT_EQ(report["summary"]["failed"], report["summary"]["frames"]);
  const std::string said = fxhost.Output();
  EXPECT_NE(said.find("no movie written: the run was stopped"), std::string::npos) << said;
  EXPECT_NE(said.find(" frames: 0 done, 0 skipped, " + report["summary"]["failed"].dump() + " failed"),
            std::string::npos)
      << said;
}

// A run killed outright leaves its temporary files; the next run over the same outputs removes them and
// says so, and leaves other hidden files alone.
TEST(FxhostKilled, TheNextRunRemovesTheTemporaryFilesLeft) {
  TempFolder folder("killed");
  std::ofstream(folder / ".keep") << "mine";
  std::ofstream(folder / ".f_00001.png.part-0123456789abcdef-7")
      << "half a frame";  // as a killed run leaves it
  struct Case {
    std::string output;
    bool killed_first;  // a real run killed; else only the file planted above
  };
  std::vector<Case> cases{{"f_#####.png", false}};
  if (FindProgram("ffmpeg")) cases.push_back({"m.mov", true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string output = (folder / c.output).string();
    if (c.killed_first) {
      ChildProcess fxhost(ZELKRA_FXHOST_PATH,
                          {"render", "--quiet", "--size", "160x90", "--frames", "0-9999", "--output", output},
                          folder / "stderr.txt");
      ASSERT_TRUE(WaitUntil([&] { return CountNamed(folder.path(), "." + c.output) >= 1; }));
      fxhost.Signal(SIGKILL);
      fxhost.Wait();
    }
    ASSERT_EQ(CountNamed(folder.path(), "." + c.output.substr(0, 2)), 1u);
    ChildProcess again(ZELKRA_FXHOST_PATH,
                       {"render", "--size", "160x90", "--frames", "0-2", "--output", output},
                       folder / "stderr.txt");
    EXPECT_EQ(again.Wait(), 0) << again.Output();
    EXPECT_NE(again.Output().find("note: removed 1 temporary file that an earlier run left unfinished"),
              std::string::npos)
        << again.Output();
    EXPECT_EQ(CountNamed(folder.path(), "." + c.output.substr(0, 2)), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / ".keep"));
  }
}

// Two runs in one folder, whose output names are alike in their first 228 bytes or the same: neither
// takes the other's temporary file, still being written, for a leftover of its own.
TEST(FxhostRunsApart, ARunNeverRemovesAnotherRunsTemporaryFile) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("runs-apart");
  const std::string alike(228, 'n');
  for (const char* second : {"_b.mov", "_a.mov"}) {
    SCOPED_TRACE(second);
    // The first run's movie is its temporary file from the start to the end of the run.
    ChildProcess first(ZELKRA_FXHOST_PATH,
                       {"render", "--quiet", "--size", "160x90", "--frames", "0-199", "--output",
                        (folder / (alike + "_a.mov")).string()},
                       folder / "first.txt");
    ASSERT_TRUE(WaitUntil([&] { return CountNamed(folder.path(), "." + alike.substr(0, 100)) >= 1; }));
    ChildProcess other(
        ZELKRA_FXHOST_PATH,
        {"render", "--size", "160x90", "--frames", "0-1", "--output", (folder / (alike + second)).string()},
        folder / "second.txt");
    EXPECT_EQ(other.Wait(), 0) << other.Output();
    EXPECT_EQ(other.Output().find("removed"), std::string::npos) << other.Output();
    EXPECT_EQ(first.Wait(), 0) << first.Output();
    EXPECT_TRUE(std::filesystem::exists(folder / (alike + "_a.mov")));
    EXPECT_EQ(CountNamed(folder.path(), "."), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, FxhostStop,
                         ::testing::Values(StopCase{SIGINT, 130, "SIGINT"},
                                           StopCase{SIGTERM, 143, "SIGTERM"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fxhost
