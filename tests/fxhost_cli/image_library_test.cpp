// The image library is a module fxhost opens only when a run needs it: a copy of the program without
// the module beside it still renders the test card, and a run that needs image files says in one line
// which file is missing, before rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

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

}  // namespace
}  // namespace fxhost
