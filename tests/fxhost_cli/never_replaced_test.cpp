// Files fxhost never replaces, whatever it is asked to write (a render's report or frames, a merged
// report): itself, its image library module, the plug-in (under any name: a hard link, a symbolic
// link), a frame of the shot a merge reads; and what is not a regular file is never renamed over: a
// FIFO or a device is written in place as a stream, a link's target is written and the link kept.
// fxhost runs as a copy in the test's folder, so that a fault could only ever replace the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// The test's folder with fxhost copied into bin/, a stand-in for its module beside it, and a copy of
// the plug-in.
struct Scene {
  TempFolder folder{"never-replaced"};
  std::string program = (folder / "bin/fxhost").string();
  std::string module = (folder / "bin/fxhost_image_library.so").string();
  std::string plugin = (folder / "plugin.so").string();
  Scene() {
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::copy_file(ZELKRA_FXHOST_PATH, program);
    std::ofstream(module) << "module";
    std::filesystem::copy_file(ZELKRA_PLUGIN_CS5_PATH, plugin);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> Render(std::vector<std::string> args) const {
    args.insert(args.begin(), {"render", "--quiet", "--plugin", plugin, "--size", "32x18"});
    return args;
  }
  // Four raw frames with their report, as a farm task renders them.
  void RenderShot() const {
    ChildProcess shot(program,
                      Render({"--frames", "0-3", "--output", Path("f_#.raw"), "--report", Path("r.json")}),
                      folder / "shot.txt");
    ASSERT_EQ(shot.Wait(), 0) << shot.Output();
  }
};

std::vector<std::string> TempFolderFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

struct KeptCase {
  const char* what;
  std::function<std::vector<std::string>(const Scene&)> prepare;  // fxhost's arguments
  int status;
  const char* said;
  const char* kept;  // a file of the scene ("bin/fxhost", "plugin.so", ...) whose bytes must not change
};

TEST(NeverReplaced, FxhostsOwnFilesThePlugInAndTheShotsFrames) {
  const std::vector<KeptCase> cases = {
      {"a report over fxhost itself",
       [](const Scene& s) {
         return s.Render({"--output", "null", "--report", s.program});
       },
       2, "would overwrite fxhost itself", "bin/fxhost"},
      {"a report over its module",
       [](const Scene& s) {
         return s.Render({"--output", "null", "--report", s.module});
       },
       2, "would overwrite fxhost's image library module", "bin/fxhost_image_library.so"},
      {"a report through a link to fxhost",
       [](const Scene& s) {
         std::filesystem::create_symlink(s.program, s.Path("r.json"));
         return s.Render({"--output", "null", "--report", s.Path("r.json")});
       },
       2, "would overwrite fxhost itself", "bin/fxhost"},
      {"a frame over a hard link of the plug-in",
       [](const Scene& s) {
         std::filesystem::create_hard_link(s.plugin, s.Path("f.raw"));
         return s.Render({"--output", s.Path("f.raw")});
       },
       2, "would overwrite the plug-in", "plugin.so"},
      {"a merge over a frame of the shot",
       [](const Scene& s) {
         s.RenderShot();
         return std::vector<std::string>{"report", "merge", "--output", s.Path("./f_2.raw"),
                                         s.Path("r.json")};
       },
       2, "would overwrite frame 2 of the shot", "f_2.raw"},
      {"a merge over fxhost",
       [](const Scene& s) {
         s.RenderShot();
         return std::vector<std::string>{"report", "merge", "--output", s.program, s.Path("r.json")};
       },
       2, "would overwrite fxhost itself", "bin/fxhost"},
      {"a merge over the plug-in the reports ran",
       [](const Scene& s) {
         s.RenderShot();
         return std::vector<std::string>{"report", "merge", "--output", s.plugin, s.Path("r.json")};
       },
       2, "would overwrite the plug-in the reports ran", "plugin.so"},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Scene scene;
    const std::vector<std::string> args = c.prepare(scene);
    const std::string before = FileBytes(scene.folder / c.kept);
    ChildProcess fxhost(scene.program, args, scene.folder / "said.txt");
    EXPECT_EQ(fxhost.Wait(), c.status) << fxhost.Output();
    EXPECT_NE(fxhost.Output().find(c.said), std::string::npos) << fxhost.Output();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(scene.folder / c.kept)));
    EXPECT_TRUE(FileBytes(scene.folder / c.kept) == before) << c.kept << " changed";
  }
}

// A report into a FIFO, a device node (one of the test's own, as /dev/null is one), /dev/stdout (here
// the test's file of what fxhost says) and a link: the report is written where they lead and each is
// still what it was.
TEST(NeverReplaced, WhatIsNotARegularFileIsWrittenInPlace) {
  const Scene scene;
  const auto render_with_report = [&](const std::string& report) {
    ChildProcess fxhost(scene.program,
                        scene.Render({"--frames", "0-2", "--output", "null", "--report", report}),
                        scene.folder / "said.txt");
    EXPECT_EQ(fxhost.Wait(), 0) << fxhost.Output();
  };

  const std::string fifo = scene.Path("fifo.json");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = FileBytes(fifo); });
  render_with_report(fifo);
  reader.join();
  EXPECT_EQ(nlohmann::json::parse(read)["summary"]["frames"], 3) << read;
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const std::string device = scene.Path("null");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {  // root only
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(device.c_str(), &before), 0);
    render_with_report(device);
    ASSERT_EQ(stat(device.c_str(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
  }

  // /dev/stdout sent to a file: the report follows what fxhost said before it, and what it says after
  // it (the summary) still goes to the same file.
  ChildProcess to_stdout(scene.program,
                         {"render", "--plugin", scene.plugin, "--size", "32x18", "--frames", "0-2",
                          "--output", "null", "--report", "/dev/stdout"},
                         scene.folder / "said.txt");
  EXPECT_EQ(to_stdout.Wait(), 0) << to_stdout.Output();
  const std::string said = to_stdout.Output();
  const std::size_t report = said.find("\"fxhost_report\": 1");
  EXPECT_LT(said.find("frame 0: ok"), report) << said;
  EXPECT_NE(said.find("fxhost: 3 frames: 3 done", report), std::string::npos) << said;

  std::filesystem::create_directory(scene.folder / "reports");
  std::filesystem::create_symlink("reports/r.json", scene.folder / "r.json");
  render_with_report(scene.Path("r.json"));
  EXPECT_TRUE(std::filesystem::is_symlink(scene.folder / "r.json"));
  EXPECT_EQ(ReadJson(scene.folder / "reports/r.json")["summary"]["frames"], 3);
  EXPECT_EQ(scene.folder.Files().size(), 6u + (std::filesystem::exists(device) ? 1u : 0u)) << "a stray file";
  EXPECT_EQ(std::vector<std::string>{"r.json"}, TempFolderFiles(scene.folder / "reports"));
}

}  // namespace
}  // namespace fxhost
