// The frei0r modules as a host loads them (dlopen, the f0r_ entry points) and their parameter rule:
// values from [0, 1] to settings, hostile values, frame sizes, gap files that cannot be read,
// rendering in place, and instances on several threads at once.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "module_params.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- the parameter rule ----

ModuleParamValues With(std::initializer_list<std::pair<int, double>> settings) {
  ModuleParamValues values = DefaultModuleParamValues();
  for (const auto& [index, v] : settings) values.number[index] = v;
  return values;
}

struct SettingsCase {
  const char* what;
  ModuleParamValues values;
  double host_time;
  double time;
  int32_t seed, rows, columns;
  double missing_tile;
};

TEST(ModuleParams, ValuesBecomeThePluginsSettings) {
  const SettingsCase cases[] = {
      {"defaults", DefaultModuleParamValues(), 0.0, 0.0, 0, 3, 4, 1.0},
      {"a time on the grid is exact", With({{kModuleTime, 0.000025}}), 0.0, 2.5, 0, 3, 4, 1.0},
      {"negative time folds into the seed",
       With({{kModuleTime, 0.0000725}, {kModuleNegativeTime, 1.0}, {kModuleSeed, 12.0 / 1000000}}), 0.0, 7.25,
       -12, 3, 4, 1.0},
      {"negative time zero leaves the seed",
       With({{kModuleNegativeTime, 1.0}, {kModuleSeed, 12.0 / 1000000}}), 0.0, 0.0, 12, 3, 4, 1.0},
      {"negative time moving forwards past zero",
       With({{kModuleTime, 0.00001},
             {kModuleNegativeTime, 1.0},
             {kModuleSeed, 12.0 / 1000000},
             {kModuleStepsPerSecond, 0.01}}),
       1.5, 0.5, 12, 3, 4, 1.0},
      {"grid and missing tile",
       With({{kModuleRow, 7.0 / 8000}, {kModuleColumn, 1000.0 / 8000}, {kModuleMissingTile, 0.375}}), 0.0,
       0.0, 0, 7, 1000, 0.375},
      {"rows at least 2", With({{kModuleRow, 0.0}, {kModuleColumn, 0.0001}}), 0.0, 0.0, 0, 2, 2, 1.0},
      {"NaN takes the defaults",
       With({{kModuleTime, kNaN},
             {kModuleRow, kNaN},
             {kModuleColumn, kNaN},
             {kModuleSeed, kNaN},
             {kModuleMissingTile, kNaN},
             {kModuleStepsPerSecond, kNaN}}),
       5.0, 0.0, 0, 3, 4, 1.0},
      {"huge values held to the ranges",
       With({{kModuleTime, 1e300},
             {kModuleRow, kInf},
             {kModuleColumn, 1e308},
             {kModuleSeed, 1e9},
             {kModuleMissingTile, 7.0}}),
       0.0, 100000.0, 10000, 5000, 5000, 1.0},
      {"huge negative time", With({{kModuleTime, 2.0}, {kModuleNegativeTime, 1.0}, {kModuleSeed, 1.0}}), 0.0,
       100000.0, -10000, 3, 4, 1.0},
      {"negative values held to the ranges",
       With({{kModuleTime, -kInf}, {kModuleRow, -1e308}, {kModuleSeed, -3.0}, {kModuleMissingTile, -2.0}}),
       0.0, 0.0, 0, 2, 4, 0.0},
      {"steps per second from the host's seconds",
       With({{kModuleTime, ValueOfTime(1.5)}, {kModuleStepsPerSecond, 0.125}}), 0.08, 2.5, 0, 3, 4, 1.0},
      {"and from milliseconds",
       With({{kModuleTime, ValueOfTime(1.5)}, {kModuleStepsPerSecond, 0.125}, {kModuleClockInMillis, 1.0}}),
       80.0, 2.5, 0, 3, 4, 1.0},
      {"a host time that is not a number counts as 0", With({{kModuleStepsPerSecond, 0.5}}), kNaN, 0.0, 0, 3,
       4, 1.0},
      {"infinite steps at time 0", With({{kModuleStepsPerSecond, kInf}}), 0.0, 0.0, 0, 3, 4, 1.0},
      {"infinite steps later", With({{kModuleStepsPerSecond, kInf}}), 1.0, 100000.0, 0, 3, 4, 1.0},
      {"running backwards past the start", With({{kModuleStepsPerSecond, -1.0}}), -kInf, 0.0, 0, 3, 4, 1.0},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PuzzleInfo info = FrameSettingsAt(c.values, c.host_time);
    EXPECT_EQ(info.time, c.time);
    EXPECT_EQ(info.seed, c.seed);
    EXPECT_EQ(info.rows, c.rows);
    EXPECT_EQ(info.columns, c.columns);
    EXPECT_EQ(info.missing_tile, c.missing_tile);
  }
}

TEST(ModuleParams, PrintedValuesGiveTheSettingsBackExactly) {
  for (const double time : {0.0, 2.5, -7.25, 3.000001, 1234.5, 99999.999, -100000.0, 100000.0}) {
    const double v = ValueOfTime(time);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);  // what a host reads from text
    const PuzzleInfo info = FrameSettingsAt(
        With({{kModuleTime, std::strtod(text, nullptr)}, {kModuleNegativeTime, time < 0 ? 1.0 : 0.0}}), 0.0);
    EXPECT_EQ(info.time, std::fabs(time)) << time;
    EXPECT_EQ(info.seed, 0) << time;
  }
  for (const double percent : {0.0, 33.3, 37.5, 100.0}) {
    const PuzzleInfo info = FrameSettingsAt(With({{kModuleMissingTile, ValueOfMissingTile(percent)}}), 0.0);
    EXPECT_EQ(info.missing_tile, static_cast<double>(std::lround(percent * 65536.0)) / 65536.0 * 0.01);
  }
  for (const int n : {2, 3, 17, 4999, 5000}) {
    EXPECT_EQ(FrameSettingsAt(With({{kModuleRow, ValueOfRow(n)}}), 0.0).rows, n);
    EXPECT_EQ(FrameSettingsAt(With({{kModuleSeed, ValueOfSeed(n)}}), 0.0).seed, n);
  }
}

// ---- the modules, loaded as a host loads them ----

struct Module {
  explicit Module(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) return;
    construct = reinterpret_cast<void* (*)(unsigned, unsigned)>(dlsym(handle, "f0r_construct"));
    destruct = reinterpret_cast<void (*)(void*)>(dlsym(handle, "f0r_destruct"));
    set_param = reinterpret_cast<void (*)(void*, void*, int)>(dlsym(handle, "f0r_set_param_value"));
    get_param = reinterpret_cast<void (*)(void*, void*, int)>(dlsym(handle, "f0r_get_param_value"));
    update =
        reinterpret_cast<void (*)(void*, double, const uint32_t*, uint32_t*)>(dlsym(handle, "f0r_update"));
    update2 = reinterpret_cast<void (*)(void*, double, const uint32_t*, const uint32_t*, const uint32_t*,
                                        uint32_t*)>(dlsym(handle, "f0r_update2"));
  }
  ~Module() {
    if (handle != nullptr) dlclose(handle);
  }
  void* handle;
  void* (*construct)(unsigned, unsigned) = nullptr;
  void (*destruct)(void*) = nullptr;
  void (*set_param)(void*, void*, int) = nullptr;
  void (*get_param)(void*, void*, int) = nullptr;
  void (*update)(void*, double, const uint32_t*, uint32_t*) = nullptr;
  void (*update2)(void*, double, const uint32_t*, const uint32_t*, const uint32_t*, uint32_t*) = nullptr;
};

// An instance with its settings, destroyed with the holder.
struct Instance {
  Instance(const Module& m, unsigned width, unsigned height)
      : module(m), instance(m.construct(width, height)) {}
  ~Instance() {
    if (instance != nullptr) module.destruct(instance);
  }
  void Set(int index, double v) const { module.set_param(instance, &v, index); }
  void SetText(int index, const std::string& text) const {
    const char* value = text.c_str();
    module.set_param(instance, &value, index);
  }
  const Module& module;
  void* instance;
};

// A frame with all kinds of alpha and colour.
std::vector<uint32_t> Frame(unsigned width, unsigned height, uint32_t seed) {
  std::vector<uint32_t> frame(std::size_t{width} * height);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    frame[i] = static_cast<uint32_t>((i + seed) * 2654435761u);
  }
  return frame;
}

std::vector<uint32_t> Render(const Instance& instance, double time, const std::vector<uint32_t>& in) {
  std::vector<uint32_t> out(in.size(), 0xdeadbeef);
  instance.module.update(instance.instance, time, in.data(), out.data());
  return out;
}

class FilterModule : public ::testing::Test {
 protected:
  Module filter{ZELKRA_FREI0R_FILTER_PATH};
  void SetUp() override { ASSERT_NE(filter.handle, nullptr) << dlerror(); }
};

TEST_F(FilterModule, RefusesOnlyFramesBeyondTheLimits) {
  EXPECT_EQ(filter.construct(0, 10), nullptr);
  EXPECT_EQ(filter.construct(10, 0), nullptr);
  EXPECT_EQ(filter.construct(40000, 2), nullptr);
  EXPECT_EQ(filter.construct(20000, 20000), nullptr);
  Instance big(filter, 16384, 16384);  // allocates nothing until a frame comes
  EXPECT_NE(big.instance, nullptr);
}

// Every size from 1x1 to 9x5, with ordinary and with hostile values: whole frames, no fault (the
// sanitizer build sees any read or write outside them).
TEST_F(FilterModule, RendersAnySizeWithAnyValues) {
  const std::vector<std::vector<std::pair<int, double>>> settings = {
      {{kModuleTime, 0.000025}},
      {{kModuleTime, kNaN},
       {kModuleRow, kInf},
       {kModuleColumn, -kInf},
       {kModuleSeed, 1e308},
       {kModuleMissingTile, -1e308},
       {kModuleStepsPerSecond, kInf},
       {kModuleGapBehind, kNaN}},
      {{kModuleTime, 0.0}, {kModuleRow, 1.0}, {kModuleColumn, 1.0}, {kModuleReturn, 1.0}},
  };
  for (unsigned width = 1; width <= 9; ++width) {
    for (unsigned height = 1; height <= 5; ++height) {
      for (const auto& setting : settings) {
        Instance instance(filter, width, height);
        for (const auto& [index, v] : setting) instance.Set(index, v);
        const std::vector<uint32_t> in = Frame(width, height, width * 7 + height);
        for (const double time : {0.0, 1e300, -kInf, kNaN}) Render(instance, time, in);
      }
    }
  }
}

TEST_F(FilterModule, RendersInPlaceAsIntoAnotherBuffer) {
  Instance instance(filter, 37, 23);
  instance.Set(kModuleTime, ValueOfTime(5.5));
  instance.Set(kModuleRow, ValueOfRow(5));
  std::vector<uint32_t> frame = Frame(37, 23, 3);
  const std::vector<uint32_t> expected = Render(instance, 0.0, frame);
  filter.update(instance.instance, 0.0, frame.data(), frame.data());
  EXPECT_EQ(frame, expected);
}

TEST_F(FilterModule, KeepsItsOwnCopyOfValues) {
  Instance instance(filter, 8, 8);
  {
    std::string path = "/some/picture.png";
    instance.SetText(kModuleGapImage, path);
    path.assign(path.size(), 'x');
  }
  const char* text = nullptr;
  filter.get_param(instance.instance, &text, kModuleGapImage);
  EXPECT_STREQ(text, "/some/picture.png");
  instance.Set(kModuleSeed, 0.25);
  double v = 0;
  filter.get_param(instance.instance, &v, kModuleSeed);
  EXPECT_EQ(v, 0.25);
}

// Standard error written while `run` runs.
template <typename Run>
std::string StandardErrorOf(Run run) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("frei0r_stderr_" + std::to_string(getpid()));
  std::fflush(stderr);
  const int saved = dup(2);
  std::FILE* capture = std::fopen(file.c_str(), "w");
  dup2(fileno(capture), 2);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(capture);
  std::ifstream in(file);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(file);
  return text;
}

std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string PngBytes(unsigned width, unsigned height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint32_t> pixels = Frame(width, height, 9);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  return bytes;
}

// A gap file that cannot be read renders as no gap file, with one warning for all the frames.
TEST_F(FilterModule, AnUnreadableGapFileLeavesTheGapEmptyWithOneWarning) {
  const std::string png = PngBytes(40, 30);
  std::string huge_header = png;  // IHDR's width and height (bytes 16 to 23) made 100000 x 100000
  for (int i : {16, 20}) {
    huge_header[i] = 0;
    huge_header[i + 1] = 1;
    huge_header[i + 2] = static_cast<char>(0x86);
    huge_header[i + 3] = static_cast<char>(0xa0);
  }
  const std::filesystem::path files[] = {
      WriteFile("gap_truncated_png", png.substr(0, png.size() / 2)),
      WriteFile("gap_huge_png", huge_header),
      WriteFile("gap_garbage", "GIF89a not a picture we read"),
      WriteFile("gap_truncated_jpeg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)),
      std::filesystem::temp_directory_path(),
      "/nonexistent/gap.png",
  };
  const std::vector<uint32_t> in = Frame(64, 48, 1);
  Instance plain(filter, 64, 48);
  plain.Set(kModuleTime, ValueOfTime(3.5));
  const std::vector<uint32_t> without_gap = Render(plain, 0.0, in);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    Instance instance(filter, 64, 48);
    instance.Set(kModuleTime, ValueOfTime(3.5));
    instance.SetText(kModuleGapImage, file.string());
    const std::string messages = StandardErrorOf([&] {
      for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Render(instance, frame, in), without_gap);
    });
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find("zelkra15puzzle: gap image"), std::string::npos) << messages;
  }
  for (const std::filesystem::path& file : files) {
    if (file.string().find("gap_") != std::string::npos) std::filesystem::remove(file);
  }
  // A readable one changes the gap and says nothing.
  const std::filesystem::path good = WriteFile("gap_good_png", png);
  Instance instance(filter, 64, 48);
  instance.Set(kModuleTime, ValueOfTime(3.5));
  instance.SetText(kModuleGapImage, good.string());
  const std::string messages = StandardErrorOf([&] { EXPECT_NE(Render(instance, 0.0, in), without_gap); });
  EXPECT_EQ(messages, "");
  std::filesystem::remove(good);
}

// Instances share nothing: rendered at once on several threads, each gives its frames alone.
TEST_F(FilterModule, InstancesOnThreadsGiveTheirOwnFrames) {
  constexpr int kThreads = 4;
  const std::vector<uint32_t> in = Frame(96, 64, 5);
  auto settle = [&](const Instance& instance, int k) {
    instance.Set(kModuleSeed, ValueOfSeed(k));
    instance.Set(kModuleRow, ValueOfRow(2 + k));
    instance.Set(kModuleStepsPerSecond, 0.5);
  };
  std::vector<std::vector<uint32_t>> alone(kThreads * 8);
  for (int k = 0; k < kThreads; ++k) {
    Instance instance(filter, 96, 64);
    settle(instance, k);
    for (int f = 0; f < 8; ++f) alone[k * 8 + f] = Render(instance, f * 0.1, in);
  }
  std::vector<std::vector<uint32_t>> together(kThreads * 8);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      Instance instance(filter, 96, 64);
      settle(instance, k);
      for (int f = 0; f < 8; ++f) together[k * 8 + f] = Render(instance, f * 0.1, in);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(together, alone);
}

TEST(MixerModule, TakesAGapInputAndIgnoresTheGapFile) {
  Module mixer{ZELKRA_FREI0R_MIXER_PATH};
  ASSERT_NE(mixer.handle, nullptr) << dlerror();
  Instance instance(mixer, 33, 21);
  instance.Set(kModuleTime, ValueOfTime(2.25));
  instance.SetText(kModuleGapImage, "/nonexistent/gap.png");
  const std::vector<uint32_t> in = Frame(33, 21, 1), gap = Frame(33, 21, 2);
  std::vector<uint32_t> with_gap(in.size()), without_gap(in.size());
  const std::string messages = StandardErrorOf([&] {
    mixer.update2(instance.instance, 0.0, in.data(), gap.data(), nullptr, with_gap.data());
    mixer.update2(instance.instance, 0.0, in.data(), nullptr, nullptr, without_gap.data());
  });
  EXPECT_EQ(messages, "");
  EXPECT_NE(with_gap, without_gap);
}

}  // namespace
