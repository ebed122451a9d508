// Every kind of file fxhost writes (each image format, raw frames, a render's report, a merged report,
// each movie format) into a full disk and into a read-only folder: the run fails with a line naming the
// file (or folder) and the system's reason, never reports the file written, never ends inside a codec
// library, and leaves nothing in the folder: no file under its final name, no temporary file.
//
// The full disk and the read-only file system are small tmpfs mounts the test makes, so it needs root
// (as CI runs); elsewhere the full disk is skipped with the reason and the read-only folder is one
// without write permission.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost/files/program.h"
#include "fxhost_cli/child_process.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

enum class Trouble { kFullDisk, kReadOnly };

// A tmpfs mounted on a folder for the test's life (root only); `mounted()` says whether it worked.
class ScratchMount {
 public:
  ScratchMount(const std::filesystem::path& folder, const std::string& options) : folder_(folder) {
    std::filesystem::create_directories(folder);
    mounted_ = RunProgram({"mount", "-t", "tmpfs", "-o", options, "tmpfs", folder.string()}) == 0;
  }
  ~ScratchMount() {
    if (mounted_) RunProgram({"umount", "-l", folder_.string()});
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  bool mounted() const { return mounted_; }
  bool Remount(const std::string& options) const {
    return RunProgram({"mount", "-o", "remount," + options, folder_.string()}) == 0;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// Fills the file system of `folder` to the last byte with one file.
void Fill(const std::filesystem::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  const std::vector<char> block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

struct WriteCase {
  const char* name;
  const char* output;  // the file written into the troubled folder
  bool merge;          // `report merge --output FILE`, of a report written elsewhere
  bool report;         // `render --output null --report FILE`
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

// The files of `folder` other than the filler.
std::vector<std::string> Written(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
  }
  return names;
}

class WriteFailure : public ::testing::TestWithParam<std::tuple<WriteCase, Trouble>> {};

TEST_P(WriteFailure, FailsNamingTheFileAndTheReasonAndLeavesNothing) {
  const auto& [c, trouble] = GetParam();
  const std::string kind = c.name;
  const bool movie = kind == "mp4" || kind == "mov" || kind == "gif";
  const TempFolder folder("write-failure");
  const std::filesystem::path target = folder / "target";
  std::optional<ScratchMount> mount;
  if (geteuid() == 0) {
    mount.emplace(target, "size=256k,mode=0777");
    if (!mount->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (a container without the right)";
  } else if (trouble == Trouble::kFullDisk) {
    GTEST_SKIP() << "a full disk needs a small tmpfs, which only root can mount";
  } else {
    std::filesystem::create_directories(target);
  }
  if (trouble == Trouble::kFullDisk) {
    ASSERT_NO_FATAL_FAILURE(Fill(target));
  } else if (mount) {
    ASSERT_TRUE(mount->Remount("ro"));
  } else {
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }

  const std::filesystem::path output = target / c.output;
  std::vector<std::string> args;
  if (c.merge) {
    ChildProcess render(ZELKRA_FXHOST_PATH,
                        {"render", "--quiet", "--size", "64x36", "--output", "null", "--report",
                         (folder / "task.json").string()},
                        folder / "render.txt");
    ASSERT_EQ(render.Wait(), 0) << render.Output();
    args = {"report", "merge", "--output", output.string(), (folder / "task.json").string()};
  } else if (c.report) {
    args = {"render", "--size", "64x36", "--frames", "0-2", "--output", "null", "--report", output.string()};
  } else {
    args = {"render", "--size", "320x180", "--frames", "0-2", "--jobs", "2", "--output", output.string()};
  }
  ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, folder / "stderr.txt");
  const int status = fxhost.Wait();
  const std::string said = fxhost.Output();

  if (c.merge) {
    // A merged report not written has a status of its own, apart from the shot's state (1: incomplete).
    EXPECT_EQ(status, 3) << said;
    EXPECT_NE(said.find(trouble == Trouble::kFullDisk ? "No space left on device" : target.string()),
              std::string::npos)
        << said;
  } else if (trouble == Trouble::kFullDisk) {
    // Written in full up to the disk's end: a run-time failure of the files, not bad input. A movie
    // whose header cannot be written fails as the run is set up, before any frame renders (exit 2).
    if (movie) {
      EXPECT_TRUE(status == 1 || status == 2) << status << "\n" << said;
    } else {
      EXPECT_EQ(status, 1) << said;
    }
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot write \"" + target.string()), std::string::npos) << said;
  } else {
    // Seen before anything renders (exit 2), or when the file is written (exit 1): never success.
    EXPECT_TRUE(status == 1 || status == 2) << status << "\n" << said;
    EXPECT_NE(said.find(target.string()), std::string::npos) << said;
  }
  const bool images = std::string(c.output).starts_with("f_");
  if (images) {
    EXPECT_EQ(said.find(" ok,"), std::string::npos) << "a frame reported written:\n" << said;
  }
  if (!c.merge && status == 1) {
    EXPECT_NE(said.find(" failed;"), std::string::npos) << "no summary:\n" << said;
  }
  EXPECT_EQ(Written(target), std::vector<std::string>{}) << said;
}

constexpr WriteCase kWriteCases[] = {
    {"png", "f_####.png", false, false},    {"tif", "f_####.tif", false, false},
    {"exr", "f_####.exr", false, false},    {"jpg", "f_####.jpg", false, false},
    {"raw", "f_####.raw", false, false},    {"report", "run.json", false, true},
    {"merged", "merged.json", true, false}, {"mp4", "m.mp4", false, false},
    {"mov", "m.mov", false, false},         {"gif", "m.gif", false, false},
};

INSTANTIATE_TEST_SUITE_P(EveryOutput, WriteFailure,
                         ::testing::Combine(::testing::ValuesIn(kWriteCases),
                                            ::testing::Values(Trouble::kFullDisk, Trouble::kReadOnly)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Trouble::kFullDisk ? "_FullDisk" : "_ReadOnly");
                         });

}  // namespace
}  // namespace fxhost
