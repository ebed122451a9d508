// The frei0r modules as a host loads them (dlopen, the f0r_ entry points) and their parameter rule:
// values from [0, 1] to settings, hostile values, frame sizes, gap files that cannot be read,
// rendering in place, and instances on several threads at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "module_params.h"

namespace {

// NaN and infinity are the hostile inputs used below, both for parameters and for the host's time;
// the table expects NaN parameters to take the defaults and infinities to be held to the ranges.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- the parameter rule ----

ModuleParamValues With(std::initializer_list<std::pair<int, double>> settings) {
  // Starts from the module's defaults and overwrites only the listed indices, so each case states
  // just what it changes; an index listed twice keeps its last value.
  ModuleParamValues values = DefaultModuleParamValues();
  for (const auto& [index, v] : settings) values.number[index] = v;
  return values;
}

// One row of the settings table: the values and host time given to FrameSettingsAt, then the time,
// seed, rows, columns and missing tile it must produce.
struct SettingsCase {
  const char* what;
  ModuleParamValues values;
  double host_time;
  double time;
  int32_t seed, rows, columns;
  double missing_tile;
};

// The rows imply the scales: Time value 0.000025 reads as 2.5, so Time is value x 100000 (1e300
// stops at 100000); Row 7/8000 is 7 rows, held to 2 ... 5000; Seed 12/1000000 is 12, held to
// 10000; Missing Tile stays a fraction held to 0 ... 1. Steps: value 0.01 at host time 1.5 moves
// Time from -1 to 0.5, so 0.01 is one step per second; 0.125 is 12.5 steps, and 0.08 s adds 1 to
// 1.5.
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
  // SCOPED_TRACE names the row, so a failing expectation says which case it came from.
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

// Each ValueOf helper must invert the module's reading: printed with %.17g and parsed back, as a
// host does, the double is the same, so the setting comes back exactly.
TEST(ModuleParams, PrintedValuesGiveTheSettingsBackExactly) {
  // A negative Time is given as its magnitude with Negative Time set; with the default Seed 0 the
  // folded seed stays 0.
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
    // The setting lands on a grid of 1/65536 percent, then scaled to a fraction: 33.3 x 65536 =
    // 2182348.8 rounds to 2182349, and the result is 2182349 / 65536 x 0.01.
    EXPECT_EQ(info.missing_tile, static_cast<double>(std::lround(percent * 65536.0)) / 65536.0 * 0.01);
  }
  // Both ends of the Row range, 2 and 5000, and values between, checked for Row and for Seed.
  for (const int n : {2, 3, 17, 4999, 5000}) {
    EXPECT_EQ(FrameSettingsAt(With({{kModuleRow, ValueOfRow(n)}}), 0.0).rows, n);
    EXPECT_EQ(FrameSettingsAt(With({{kModuleSeed, ValueOfSeed(n)}}), 0.0).seed, n);
  }
}

// ---- the modules, loaded as a host loads them ----

struct Module {
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here with a null handle,
  // and the entry points then stay null; RTLD_LOCAL keeps the module's symbols out of later
  // lookups.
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
  // Closes only a handle that was opened.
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
  // construct returns null for refused sizes; the destructor then skips destruct.
  Instance(const Module& m, unsigned width, unsigned height)
      : module(m), instance(m.construct(width, height)) {}
  ~Instance() {
    if (instance != nullptr) module.destruct(instance);
  }
  // frei0r takes a parameter through a pointer: a double's address for numbers and, for strings,
  // the address of a char pointer.
  void Set(int index, double v) const { module.set_param(instance, &v, index); }
  void SetText(int index, const std::string& text) const {
    const char* value = text.c_str();
    module.set_param(instance, &value, index);
  }
  // Held by reference, so the Module must outlive every Instance made from it.
  const Module& module;
  void* instance;
};

// A frame with all kinds of alpha and colour.
std::vector<uint32_t> Frame(unsigned width, unsigned height, uint32_t seed) {
  // std::size_t{width} widens before the multiply, so width x height is computed without unsigned
  // overflow.
  std::vector<uint32_t> frame(std::size_t{width} * height);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // The product wraps modulo 2^32, so every byte of each pixel, alpha included, varies with i
    // and seed.
    frame[i] = static_cast<uint32_t>((i + seed) * 2654435761u);
  }
  return frame;
}

std::vector<uint32_t> Render(const Instance& instance, double time, const std::vector<uint32_t>& in) {
  // The output starts filled with a fixed pattern, so any pixel the module leaves unwritten shows
  // in comparisons.
  std::vector<uint32_t> out(in.size(), 0xdeadbeef);
  instance.module.update(instance.instance, time, in.data(), out.data());
  return out;
}

class FilterModule : public ::testing::Test {
 protected:
  Module filter{ZELKRA_FREI0R_FILTER_PATH};
  // Every test stops here with dlerror's message if the module did not load, rather than calling
  // null entry points.
  void SetUp() override { ASSERT_NE(filter.handle, nullptr) << dlerror(); }
};

// Zero width or height is refused, as are 40000 x 2 and 20000 x 20000, while 16384 x 16384 is
// accepted.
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
  // Three sets of values: an ordinary Time, every numeric control hostile, and Row and Column at
  // 1.0 (8000, held to 5000, far more tiles than pixels) with Return set.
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
        // The host times include 1e300, -inf and NaN; no pixel is checked, only that each render
        // finishes.
        for (const double time : {0.0, 1e300, -kInf, kNaN}) Render(instance, time, in);
      }
    }
  }
}

// Rendering with one buffer as both input and output must give the pixels that rendering into a
// separate buffer gives.
TEST_F(FilterModule, RendersInPlaceAsIntoAnotherBuffer) {
  Instance instance(filter, 37, 23);
  instance.Set(kModuleTime, ValueOfTime(5.5));
  instance.Set(kModuleRow, ValueOfRow(5));
  std::vector<uint32_t> frame = Frame(37, 23, 3);
  const std::vector<uint32_t> expected = Render(instance, 0.0, frame);
  // Calls update directly, since Render always writes into a fresh buffer.
  filter.update(instance.instance, 0.0, frame.data(), frame.data());
  EXPECT_EQ(frame, expected);
}

// The caller's string is overwritten after SetText, so a module that kept only the pointer would
// hand back x's here.
TEST_F(FilterModule, KeepsItsOwnCopyOfValues) {
  Instance instance(filter, 8, 8);
  {
    std::string path = "/some/picture.png";
    instance.SetText(kModuleGapImage, path);
    path.assign(path.size(), 'x');
  }
  const char* text = nullptr;
  // get_param writes the module's char pointer into text.
  filter.get_param(instance.instance, &text, kModuleGapImage);
  EXPECT_STREQ(text, "/some/picture.png");
  // The stored value comes back unchanged, not the setting derived from it.
  instance.Set(kModuleSeed, 0.25);
  double v = 0;
  filter.get_param(instance.instance, &v, kModuleSeed);
  EXPECT_EQ(v, 0.25);
}

// Standard error written while `run` runs.
template <typename Run>
std::string StandardErrorOf(Run run) {
  // The pid in the name keeps concurrent test processes from sharing one capture file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("frei0r_stderr_" + std::to_string(getpid()));
  // Flushing before fd 2 is swapped keeps earlier buffered output out of the capture; the flush
  // after run makes run's output land in it before fd 2 is restored from the dup.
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

// The pid is appended to the name; callers remove the file.
std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The first call, with no buffer, only reports the size needed; the second writes the PNG into a
// string of that size. Frame's pixels are read as RGBA bytes.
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

// An opaque picture as a JPEG.
std::string JpegBytes(unsigned width, unsigned height) {
  // JCS_EXT_RGBA, a libjpeg-turbo colour space, takes four bytes per pixel, so Frame's pixels pass
  // straight in. jpeg_mem_dest allocates the output buffer, which is copied out and freed after
  // the compressor is destroyed.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint32_t> pixels = Frame(width, height, 5);
  for (unsigned y = 0; y < height; ++y) {
    // Row y begins y x width pixels in, each pixel four bytes.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&pixels[std::size_t{y} * width]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// A gap file that cannot be read renders as no gap file, with one warning for all the frames.
TEST_F(FilterModule, AnUnreadableGapFileLeavesTheGapEmptyWithOneWarning) {
  const std::string png = PngBytes(40, 30);
  std::string huge_header = png;  // IHDR's width and height (bytes 16 to 23) made 16384 x 16384
  // Each four-byte field becomes 0x00004000, big-endian.
  for (int i : {16, 20}) {
    huge_header[i] = 0;
    huge_header[i + 1] = 0;
    huge_header[i + 2] = 0x40;
    huge_header[i + 3] = 0;
  }
  // The chunk's CRC (bytes 29 to 32, over bytes 12 to 28) made right again, so the size is what is refused.
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(huge_header.data() + 12), static_cast<uInt>(17)));
  for (int i = 0; i < 4; ++i) huge_header[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  const std::string jpeg = JpegBytes(40, 30);
  // Each file with text its warning must contain; an empty reason matches any message, since find
  // of an empty string returns 0.
  const struct {
    std::filesystem::path file;
    const char* reason;
  } files[] = {
      {WriteFile("gap_truncated_png", png.substr(0, png.size() / 2)), ""},
      {WriteFile("gap_huge_png", huge_header), "beyond the limit"},
      {WriteFile("gap_garbage", "GIF89a not a picture we read"), "is not a PNG or JPEG picture"},
      {WriteFile("gap_jpeg_header_alone", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)), ""},
      // Cut in its picture data: libjpeg would fill the rest grey.
      {WriteFile("gap_truncated_jpeg", jpeg.substr(0, jpeg.size() * 3 / 4)), "Premature end of JPEG file"},
      {std::filesystem::temp_directory_path(), "is a directory"},
      {"/nonexistent/gap.png", "cannot be opened: No such file or directory"},
  };
  // The reference is a render with no gap file at the same Time; every unreadable file must give
  // exactly these pixels.
  const std::vector<uint32_t> in = Frame(64, 48, 1);
  Instance plain(filter, 64, 48);
  plain.Set(kModuleTime, ValueOfTime(3.5));
  const std::vector<uint32_t> without_gap = Render(plain, 0.0, in);
  for (const auto& [file, reason] : files) {
    SCOPED_TRACE(file.string());
    Instance instance(filter, 64, 48);
    instance.Set(kModuleTime, ValueOfTime(3.5));
    instance.SetText(kModuleGapImage, file.string());
    // Three frames and one line in all: an instance warns about its gap file once, not on each
    // frame.
    const std::string messages = StandardErrorOf([&] {
      for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Render(instance, frame, in), without_gap);
    });
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find("zelkra15puzzle: gap image"), std::string::npos) << messages;
    EXPECT_NE(messages.find(reason), std::string::npos) << messages;
  }
  // Only files whose names contain gap_ were written here; the temporary directory itself and the
  // nonexistent path are left alone.
  for (const auto& [file, reason] : files) {
    if (file.string().find("gap_") != std::string::npos) std::filesystem::remove(file);
  }
  // The whole JPEG is a gap picture.
  const std::filesystem::path whole_jpeg = WriteFile("gap_jpeg", jpeg);
  Instance with_jpeg(filter, 64, 48);
  with_jpeg.Set(kModuleTime, ValueOfTime(3.5));
  with_jpeg.SetText(kModuleGapImage, whole_jpeg.string());
  // The complete JPEG must change the frame and print nothing.
  EXPECT_EQ(StandardErrorOf([&] { EXPECT_NE(Render(with_jpeg, 0.0, in), without_gap); }), "");
  std::filesystem::remove(whole_jpeg);
  // A readable one changes the gap and says nothing.
  const std::filesystem::path good = WriteFile("gap_good_png", png);
  Instance instance(filter, 64, 48);
  instance.Set(kModuleTime, ValueOfTime(3.5));
  instance.SetText(kModuleGapImage, good.string());
  const std::string messages = StandardErrorOf([&] { EXPECT_NE(Render(instance, 0.0, in), without_gap); });
  EXPECT_EQ(messages, "");
  std::filesystem::remove(good);
}

// A FIFO as the gap file: opening it to read would wait for a writer, and the host's render with it,
// for ever. It is refused at once; the render runs on a thread, so that waiting fails the test rather
// than hanging it.
TEST_F(FilterModule, AFifoAsTheGapFileIsRefusedWithoutWaiting) {
  // mkdtemp makes a fresh folder, so the FIFO's name cannot collide with another run's.
  char folder_template[] = "/tmp/frei0r_fifo_XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const std::filesystem::path folder = folder_template;
  const std::filesystem::path fifo = folder / "gap.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<uint32_t> in = Frame(64, 48, 1);
  Instance instance(filter, 64, 48);
  instance.SetText(kModuleGapImage, fifo.string());
  std::string messages;
  // std::launch::async runs the render on its own thread, so wait_for can give up on it; messages
  // is read only after render.wait().
  auto render =
      std::async(std::launch::async, [&] { messages = StandardErrorOf([&] { Render(instance, 0.0, in); }); });
  if (render.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the render waits on the FIFO";
    // A writer releases the reader's open; closing at once gives it an end of file.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  render.wait();
  EXPECT_NE(messages.find("gap image \"" + fifo.string() + "\": is not a regular file; the gap stays empty"),
            std::string::npos)
      << messages;
  std::filesystem::remove_all(folder);
}

// Instances share nothing: rendered at once on several threads, each gives its frames alone.
TEST_F(FilterModule, InstancesOnThreadsGiveTheirOwnFrames) {
  constexpr int kThreads = 4;
  const std::vector<uint32_t> in = Frame(96, 64, 5);
  // Each k gives its instance its own seed and row count; steps 0.5 make the frames depend on the
  // host time.
  auto settle = [&](const Instance& instance, int k) {
    instance.Set(kModuleSeed, ValueOfSeed(k));
    instance.Set(kModuleRow, ValueOfRow(2 + k));
    instance.Set(kModuleStepsPerSecond, 0.5);
  };
  // The serial renders are the reference. Each thread below writes only its own slots k x 8 ... k
  // x 8 + 7, so the shared vector needs no lock.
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
  // Equal results mean no instance's frames were disturbed by another rendering at the same time.
  EXPECT_EQ(together, alone);
}

// The gap file names a path that does not exist, yet no warning is expected, so the mixer must not
// read the file; the second input alone supplies the gap.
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
    // A null second input is a render without a gap, which must differ from the render with one.
    mixer.update2(instance.instance, 0.0, in.data(), nullptr, nullptr, without_gap.data());
  });
  EXPECT_EQ(messages, "");
  EXPECT_NE(with_gap, without_gap);
}

}  // namespace
