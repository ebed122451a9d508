// The image library is a module fxhost opens only when a run needs it: a copy of the program without
// the module beside it still renders the test card, and a run that needs image files says in one line
// which file is missing, before rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ImageLibrary, OpenedOnlyWhenARunReadsOrWritesImages) {
  TempFolder folder("no_image_library");
  const std::filesystem::path program = folder / "fxhost";
  std::filesystem::copy_file(ZELKRA_FXHOST_PATH, program);
  const std::string plugin = ZELKRA_PLUGIN_CS5_PATH;
  std::ofstream(folder / "layer.png") << "a picture";

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"test card to raw frames", {"--output", (folder / "f_#.raw").string()}, 0},
      {"a layer file", {"--layer", (folder / "layer.png").string(), "--output", "null"}, 2},
      {"a PNG output", {"--output", (folder / "f_#.png").string()}, 2},
      {"a colour conversion", {"--output-space", "linear", "--output", "null"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"render", "--quiet", "--plugin", plugin,
                                     "--size", "32x24",   "--frames", "0-1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildProcess fxhost(program.string(), args, folder / "stderr.txt");
    ASSERT_TRUE(fxhost.started());
    EXPECT_EQ(fxhost.Wait(), c.status);
    const std::string err = fxhost.Output();
    if (c.status == 0) {
      EXPECT_TRUE(std::filesystem::exists(folder / "f_1.raw"));
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find("fxhost_image_library.so"), std::string::npos) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
      EXPECT_FALSE(std::filesystem::exists(folder / "f_0.png"));
    }
  }
}

// A damaged module beside the program (a copy cut short, a file that is no library) is named in one
// line with exit 2 before rendering: never a SIGBUS from mapping a file shorter than its header says.
TEST(ImageLibrary, ADamagedModuleIsNamedNotLoaded) {
  const std::filesystem::path module =
      std::filesystem::path(ZELKRA_FXHOST_PATH).parent_path() / "fxhost_image_library.so";
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "no image library module in this build";
  const std::string whole = FileBytes(module);
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  const Case cases[] = {
      {"cut at half", whole.substr(0, whole.size() / 2), "is damaged"},
      {"cut before its section table", whole.substr(0, whole.size() - 64), "is damaged"},
      {"not a library", std::string(4096, 'x'), "is not a shared library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("damaged_image_library");
    const std::filesystem::path program = folder / "fxhost";
    std::filesystem::copy_file(ZELKRA_FXHOST_PATH, program);
    std::ofstream(folder / "fxhost_image_library.so", std::ios::binary) << c.bytes;
    ChildProcess fxhost(program.string(),
                        {"render", "--plugin", ZELKRA_PLUGIN_CS5_PATH, "--size", "32x24", "--output",
                         (folder / "f.png").string()},
                        folder / "stderr.txt");
    ASSERT_TRUE(fxhost.started());
    EXPECT_EQ(fxhost.Wait(), 2);
    const std::string err = fxhost.Output();
    EXPECT_NE(err.find("fxhost_image_library.so\", which " + std::string(c.said)), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_FALSE(std::filesystem::exists(folder / "f.png"));
  }
}

}  // namespace
}  // namespace fxhost
