// Loading plug-in libraries: every failure is a clear error, never a crash.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "plugin_under_test.h"

using testing::HasSubstr;

namespace {

std::string OpenError(const std::string& path) {
  try {
    host::Module::open(path);
  } catch (const host::ModuleError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Module, MissingFileIsReported) {
  EXPECT_THAT(OpenError("/nonexistent/Zelkra15puzzle_CS5.so"), HasSubstr("not found: /nonexistent"));
}

TEST(Module, FileThatIsNoLibraryIsReported) {
  // A file of text, wherever the test runs from (__FILE__ may be a path relative to the build).
  const std::filesystem::path text =
      std::filesystem::temp_directory_path() /
      ("zelkra_not_a_library_" + std::to_string(std::random_device{}()) + ".so");
  std::ofstream(text) << "not a library\n";
  EXPECT_THAT(OpenError(text.string()), HasSubstr("cannot load plug-in library"));
  std::filesystem::remove(text);
}

TEST(Module, LibraryWithoutEntryPointIsReported) {
  EXPECT_THAT(OpenError(NO_ENTRY_POINT_PATH), HasSubstr("has no EntryPointFunc"));
}

TEST(Module, BothVariantsLoad) {
  for (const Variant& v : kVariants) EXPECT_NE(host::Module::open(v.path).entry_point(), nullptr) << v.name;
}
