// Files a hostile or unlucky user hands fxhost as layers: truncated and corrupt pictures of every
// format, no picture at all, a header that claims a huge picture, every PNG colour type, NaN and
// infinite floats, a sequence of mixed sizes. Each renders correctly or fails with one line of fxhost's
// own (exit 2 before rendering, 1 for the frame), with no raw library message and nothing partial left.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/test_card.h"
#include "fxhost_cli/child_process.h"
#include "world_pixels.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string BigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body + BigEndian32(crc);
}

// A PNG of any colour type and bit depth: `rows` are the raw rows without filter bytes; `plte` is the
// palette of colour type 3. With `compressed` empty the IDAT holds the rows; otherwise it holds
// `compressed` as it is (a header claiming any size with almost no data).
std::string Png(std::uint32_t width, std::uint32_t height, int color_type, int bit_depth,
                const std::vector<std::string>& rows, const std::string& plte = "",
                std::optional<std::string> idat = std::nullopt) {
  std::string ihdr = BigEndian32(width) + BigEndian32(height);
  ihdr += {static_cast<char>(bit_depth), static_cast<char>(color_type), 0, 0, 0};
  if (!idat) {
    std::string raw;
    for (const std::string& row : rows) raw += '\0' + row;
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    idat = packed;
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  png += PngChunk("IHDR", ihdr);
  if (!plte.empty()) png += PngChunk("PLTE", plte);
  return png + PngChunk("IDAT", *idat) + PngChunk("IEND", "");
}

// Rows of `width` pixels, each pixel the same `bytes`.
std::vector<std::string> Rows(int width, int height, const std::string& pixel) {
  std::string row;
  for (int x = 0; x < width; ++x) row += pixel;
  return std::vector<std::string>(static_cast<std::size_t>(height), row);
}

// An uncompressed scanline EXR of float channels named `channels` (in the file's order, which EXR
// keeps sorted by name), every pixel of channel i the value values[i].
std::string Exr(int width, int height, const std::vector<std::string>& channels,
                const std::vector<float>& values) {
  const auto int32 = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto float32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto attribute = [&](const std::string& name, const std::string& type, const std::string& value) {
    return name + '\0' + type + '\0' + int32(static_cast<std::int32_t>(value.size())) + value;
  };
  std::string list;
  for (const std::string& name : channels)
    list += name + '\0' + int32(2) + std::string(4, '\0') + int32(1) + int32(1);
  list += '\0';
  const std::string box = int32(0) + int32(0) + int32(width - 1) + int32(height - 1);
  std::string exr = std::string("\x76\x2f\x31\x01", 4) + int32(2);
  exr += attribute("channels", "chlist", list);
  exr += attribute("compression", "compression", std::string(1, '\0'));
  exr += attribute("dataWindow", "box2i", box);
  exr += attribute("displayWindow", "box2i", box);
  exr += attribute("lineOrder", "lineOrder", std::string(1, '\0'));
  exr += attribute("pixelAspectRatio", "float", float32(1));
  exr += attribute("screenWindowCenter", "v2f", float32(0) + float32(0));
  exr += attribute("screenWindowWidth", "float", float32(1));
  exr += '\0';
  const std::size_t line_bytes = 8 + channels.size() * static_cast<std::size_t>(width) * 4;
  const std::size_t first_line = exr.size() + static_cast<std::size_t>(height) * 8;
  for (int y = 0; y < height; ++y) {
    const std::uint64_t offset = first_line + static_cast<std::size_t>(y) * line_bytes;
    exr += std::string(reinterpret_cast<const char*>(&offset), 8);
  }
  for (int y = 0; y < height; ++y) {
    exr += int32(y) + int32(static_cast<std::int32_t>(line_bytes - 8));
    for (float value : values) {
      for (int x = 0; x < width; ++x) exr += float32(value);
    }
  }
  return exr;
}

// A valid picture of `format`, made by fxhost itself, from the 8-bit test card.
std::string ValidFile(const TempFolder& folder, const std::string& name) {
  WriteImageFile(folder / name, MakeTestCard({64, 48}, host::PixelDepth::k8Bit),
                 name.ends_with(".png")   ? FileFormat::kPng
                 : name.ends_with(".tif") ? FileFormat::kTiff
                 : name.ends_with(".exr") ? FileFormat::kExr
                                          : FileFormat::kJpeg);
  return ReadBytes(folder / name);
}

// 24 bytes turned over where the format notices: in PNG and EXR data (checksums, offsets), from the
// TIFF header's offset of its first directory on, in a JPEG Huffman table. Damage elsewhere in
// TIFF or JPEG pixels only changes the picture, which no reader can tell.
std::string Corrupted(std::string bytes, const std::string& format) {
  const std::size_t start = format == "tif"   ? 4
                            : format == "jpg" ? bytes.find("\xff\xc4") + 4  // the first Huffman table
                                              : bytes.size() / 3;
  for (std::size_t i = start; i < start + 24 && i < bytes.size(); ++i) bytes[i] ^= 0x5a;
  return bytes;
}

enum class Outcome { kRenders, kBadInput, kFrameFails };

struct HostileCase {
  std::string name;
  // Makes the files in the folder and returns the --layer argument.
  std::function<std::string(const TempFolder&)> make;
  Outcome outcome;
  std::string message;  // in stderr
  std::vector<std::string> args = {};
  // For pictures that render: the first pixel as fxhost reads it, in the file's own depth.
  std::function<void(const host::WorldBuffer&)> check = nullptr;
};

std::string Named(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  WriteBytes(folder / name, bytes);
  return (folder / name).string();
}

template <typename T>
void ExpectFirstPixel(const host::WorldBuffer& image, T r, T g, T b, T a) {
  host::visit_depth(image.depth(), [&]<typename Pixel>() {
    if constexpr (std::is_same_v<decltype(Pixel::alpha), T>) {
      EXPECT_EQ(testing::Channels(image.at<Pixel>(0, 0)), (std::array<T, 4>{a, r, g, b}));
    } else {
      ADD_FAILURE() << "depth " << host::bits_per_channel(image.depth());
    }
  });
}

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases;
  for (const std::string format : {"png", "tif", "exr", "jpg"}) {
    cases.push_back(
        {"truncated " + format,
         [format](const TempFolder& f) {
           const std::string bytes = ValidFile(f, "valid." + format);
           return Named(f, "truncated." + format, bytes.substr(0, bytes.size() / 2));
         },
         Outcome::kBadInput,
         // libjpeg would fill what is missing grey.
         "truncated." + format + "\": " + (format == "jpg" ? "the file ends before its picture does" : "")});
    cases.push_back({"corrupt " + format,
                     [format](const TempFolder& f) {
                       return Named(f, "corrupt." + format,
                                    Corrupted(ValidFile(f, "valid." + format), format));
                     },
                     Outcome::kBadInput, "corrupt." + format + "\": "});
  }
  cases.push_back({"zero bytes", [](const TempFolder& f) { return Named(f, "empty.png", ""); },
                   Outcome::kBadInput, "empty.png\": "});
  cases.push_back(
      {"not an image",
       [](const TempFolder& f) { return Named(f, "words.png", "These are words, not pixels.\n"); },
       Outcome::kBadInput, "words.png\": "});
  cases.push_back(
      {"a header claiming 16384x16384",
       [](const TempFolder& f) { return Named(f, "huge.png", Png(16384, 16384, 6, 8, {}, "", "")); },
       Outcome::kBadInput,
       "huge.png\": reading its 16384x16384 picture needs 3.0 GiB, more than the memory budget of "
       "64.0 MiB (--max-memory)",
       {"--max-memory", "64M"}});
  cases.push_back({"a corrupt gap layer",
                   [](const TempFolder& f) {
                     Named(f, "corrupt.png", Corrupted(ValidFile(f, "valid.png"), "png"));
                     return std::string("testcard:64x48");
                   },
                   Outcome::kBadInput,
                   "corrupt.png\": ",
                   {"--set", "Missing Tile Layer=corrupt.png"}});
  // Every PNG colour type renders, with opaque alpha where the file has none.
  cases.push_back(
      {"grey 8-bit",
       [](const TempFolder& f) { return Named(f, "g.png", Png(8, 6, 0, 8, Rows(8, 6, "\x50"))); },
       Outcome::kRenders,
       "",
       {},
       [](const host::WorldBuffer& i) { ExpectFirstPixel<std::uint8_t>(i, 0x50, 0x50, 0x50, 255); }});
  cases.push_back(
      {"grey and alpha",
       [](const TempFolder& f) { return Named(f, "ga.png", Png(8, 6, 4, 8, Rows(8, 6, "\x50\x80"))); },
       Outcome::kRenders,
       "",
       {},
       [](const host::WorldBuffer& i) { ExpectFirstPixel<std::uint8_t>(i, 0x50, 0x50, 0x50, 0x80); }});
  cases.push_back(
      {"RGB without alpha",
       [](const TempFolder& f) { return Named(f, "rgb.png", Png(8, 6, 2, 8, Rows(8, 6, "\x10\x20\x30"))); },
       Outcome::kRenders,
       "",
       {},
       [](const host::WorldBuffer& i) { ExpectFirstPixel<std::uint8_t>(i, 0x10, 0x20, 0x30, 255); }});
  cases.push_back(
      {"palette",
       [](const TempFolder& f) {
         return Named(f, "pal.png",
                      Png(8, 6, 3, 8, Rows(8, 6, "\x01"), std::string("\x00\x00\x00\x40\x60\x80", 6)));
       },
       Outcome::kRenders,
       "",
       {},
       [](const host::WorldBuffer& i) { ExpectFirstPixel<std::uint8_t>(i, 0x40, 0x60, 0x80, 255); }});
  cases.push_back({"grey 16-bit",
                   [](const TempFolder& f) {
                     return Named(f, "g16.png", Png(8, 6, 0, 16, Rows(8, 6, std::string("\x80\x00", 2))));
                   },
                   Outcome::kRenders,
                   "",
                   {},
                   [](const host::WorldBuffer& i) {
                     const std::uint16_t v = FileToHost16(0x8000);
                     ExpectFirstPixel<std::uint16_t>(i, v, v, v, 32768);
                   }});
  cases.push_back({"NaN and infinite floats",
                   [](const TempFolder& f) {
                     host::WorldBuffer image(8, 6, host::PixelDepth::kFloat);
                     const float nan = std::numeric_limits<float>::quiet_NaN();
                     const float inf = std::numeric_limits<float>::infinity();
                     for (int p = 0; p < 8 * 6; ++p)
                       image.at<PF_PixelFloat>(p % 8, p / 8) =
                           p % 2 ? PF_PixelFloat{1, nan, inf, -inf} : PF_PixelFloat{inf, 0.5f, nan, 2};
                     WriteImageFile(f / "nan.exr", image, FileFormat::kExr);
                     return (f / "nan.exr").string();
                   },
                   Outcome::kRenders,
                   "",
                   {"--depth", "32"}});
  cases.push_back({"a sequence of mixed sizes",
                   [](const TempFolder& f) {
                     Named(f, "seq_0000.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
                     Named(f, "seq_0001.png", Png(12, 4, 2, 8, Rows(12, 4, "abc")));
                     Named(f, "seq_0002.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
                     return (f / "seq_####.png").string();
                   },
                   Outcome::kRenders, ""});
  cases.push_back({"a sequence with a truncated frame",
                   [](const TempFolder& f) {
                     const std::string bytes = Png(8, 6, 2, 8, Rows(8, 6, "abc"));
                     Named(f, "seq_0000.png", bytes);
                     Named(f, "seq_0001.png", bytes.substr(0, bytes.size() - 20));
                     Named(f, "seq_0002.png", bytes);
                     return (f / "seq_####.png").string();
                   },
                   Outcome::kFrameFails, "frame 1: FAILED"});
  cases.push_back({"a sequence with a frame beyond the budget",
                   [](const TempFolder& f) {
                     Named(f, "seq_0000.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
                     Named(f, "seq_0001.png", Png(16384, 16384, 6, 8, {}, "", ""));
                     Named(f, "seq_0002.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
                     return (f / "seq_####.png").string();
                   },
                   Outcome::kFrameFails,
                   "more than the memory budget",
                   {"--max-memory", "64M"}});
  // Channels are read by their names, never by their places: what has no colour is refused.
  cases.push_back({"an EXR of depth alone",
                   [](const TempFolder& f) { return Named(f, "z.exr", Exr(8, 6, {"Z"}, {0.5f})); },
                   Outcome::kBadInput, "z.exr\": its channels Z hold no colour"});
  cases.push_back({"an EXR of luminance and chroma",
                   [](const TempFolder& f) {
                     return Named(f, "yc.exr", Exr(8, 6, {"BY", "RY", "Y"}, {0.1f, 0.2f, 0.5f}));
                   },
                   Outcome::kBadInput, "hold luminance and chroma, which fxhost does not read"});
  cases.push_back({"an EXR of colour and depth",
                   [](const TempFolder& f) {
                     return Named(f, "rgbz.exr", Exr(8, 6, {"B", "G", "R", "Z"}, {0.25f, 0.5f, 0.75f, 9.0f}));
                   },
                   Outcome::kRenders,
                   "",
                   {"--depth", "32"},
                   [](const host::WorldBuffer& i) { ExpectFirstPixel<float>(i, 0.75f, 0.5f, 0.25f, 1.0f); }});
  return cases;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(HostileFiles, EachRendersOrFailsWithOneLineOfItsOwn) {
  const std::vector<HostileCase> cases = Cases();
  ASSERT_GE(cases.size(), 15u);
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("hostile");
    const std::string layer = c.make(folder);
    const std::filesystem::path out = folder / "out";
    std::vector<std::string> args{"render",   "--quiet", "--jobs",   "1",
                                  "--frames", "0-2",     "--set",    "Time=1.5",
                                  "--layer",  layer,     "--output", (out / "f_####.png").string()};
    for (std::string arg : c.args) {
      if (arg.starts_with("Missing Tile Layer="))
        arg = "Missing Tile Layer=" + (folder / arg.substr(19)).string();
      args.push_back(arg);
    }
    ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, folder / "stderr.txt");
    ASSERT_TRUE(fxhost.started());
    const int status = fxhost.Wait();
    const std::string err = fxhost.Output();
    const std::vector<std::string> lines = Lines(err);
    for (const std::string& line : lines) {
      EXPECT_TRUE(line.starts_with("fxhost: ") || line.starts_with("frame ")) << "raw line: " << line;
      EXPECT_EQ(line.find("\"\""), std::string::npos) << line;
    }
    std::vector<std::string> written;
    if (std::filesystem::exists(out)) {
      for (const auto& entry : std::filesystem::directory_iterator(out))
        written.push_back(entry.path().filename());
    }
    std::sort(written.begin(), written.end());
    switch (c.outcome) {
      case Outcome::kRenders:
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(written, (std::vector<std::string>{"f_0000.png", "f_0001.png", "f_0002.png"}));
        if (c.check) c.check(ReadImageFile(layer));
        break;
      case Outcome::kBadInput:
        EXPECT_EQ(status, 2) << err;
        EXPECT_EQ(lines.size(), 1u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(written.empty());
        break;
      case Outcome::kFrameFails:
        EXPECT_EQ(status, 1) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(written, (std::vector<std::string>{"f_0000.png", "f_0002.png"}));
        break;
    }
  }
}

// A PNG of `png`'s pixels with the ICC profile `profile` (libpng reads only complete profiles).
std::string WithIccProfile(const std::string& png, const std::string& profile) {
  uLongf size = compressBound(static_cast<uLong>(profile.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(profile.data()),
           static_cast<uLong>(profile.size()));
  packed.resize(size);
  const std::size_t after_header = 8 + 25;  // the signature and the IHDR chunk
  return png.substr(0, after_header) + PngChunk("iCCP", std::string("display\0\0", 9) + packed) +
         png.substr(after_header);
}

// What fxhost cannot honour about colour is said: a PNG's ICC profile in a note, an $OCIO that names
// no readable configuration as an error naming $OCIO (not a quiet fall-back to the built-in one).
TEST(HostileFiles, ColourIsSaidNeverGuessed) {
  TempFolder folder("colour-said");
  // A colour profile from the system's collection (Ghostscript's, which most Debian systems have).
  const std::filesystem::path profile = "/usr/share/color/icc/ghostscript/a98.icc";
  const bool has_profile = std::filesystem::exists(profile);
  WriteBytes(folder / "icc.png", has_profile
                                     ? WithIccProfile(Png(8, 6, 2, 8, Rows(8, 6, "abc")), ReadBytes(profile))
                                     : Png(8, 6, 2, 8, Rows(8, 6, "abc")));
  WriteBytes(folder / "broken.ocio", "ocio_profile_version: [\n");
  struct Case {
    const char* what;
    std::string ocio;  // $OCIO, when set
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"an ICC profile", "", 0,
       "fxhost: note: \"" + (folder / "icc.png").string() + "\" has an ICC colour profile"},
      {"$OCIO naming no file", (folder / "absent.ocio").string(), 2,
       "fxhost: $OCIO \"" + (folder / "absent.ocio").string() +
           "\": the colour configuration cannot be read"},
      {"$OCIO naming a malformed file", (folder / "broken.ocio").string(), 2,
       "fxhost: $OCIO \"" + (folder / "broken.ocio").string() +
           "\": the colour configuration cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ocio.empty() && !has_profile) {
      std::cout << "skipped: no ICC profile at " << profile << " to embed\n";
      continue;
    }
    std::filesystem::remove(folder / "f.png");
    if (!c.ocio.empty()) setenv("OCIO", c.ocio.c_str(), 1);
    ChildProcess fxhost(
        ZELKRA_FXHOST_PATH,
        {"render", "--layer", (folder / "icc.png").string(), "--output", (folder / "f.png").string()},
        folder / "stderr.txt");
    unsetenv("OCIO");
    ASSERT_TRUE(fxhost.started());
    EXPECT_EQ(fxhost.Wait(), c.status);
    const std::string err = fxhost.Output();
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::exists(folder / "f.png"), c.status == 0);
    if (c.status != 0) {
      EXPECT_EQ(Lines(err).size(), 1u) << err;
    }
  }
}

// A mixed-size sequence renders each frame at its own size (as the report's checksum lines say:
// frame, depth, size, checksum).
TEST(HostileFiles, MixedSizesRenderAtTheirOwnSize) {
  TempFolder folder("mixed");
  WriteBytes(folder / "seq_0000.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
  WriteBytes(folder / "seq_0001.png", Png(12, 4, 0, 16, Rows(12, 4, std::string("\xff\xff", 2))));
  ChildProcess fxhost(ZELKRA_FXHOST_PATH,
                      {"render", "--quiet", "--frames", "0-1", "--set", "Row=2", "--set", "Column=2",
                       "--layer", (folder / "seq_####.png").string(), "--output",
                       (folder / "f_####.tif").string(), "--report", (folder / "report.json").string()},
                      folder / "stderr.txt");
  ASSERT_EQ(fxhost.Wait(), 0) << fxhost.Output();
  const std::string report = ReadBytes(folder / "report.json");
  EXPECT_NE(report.find(", 8x6, 0x"), std::string::npos) << report;
  EXPECT_NE(report.find(", 12x4, 0x"), std::string::npos) << report;
}

// A movie keeps one frame size: a layer whose pictures grow or shrink fails the first frame of another
// size, naming it and both sizes, and no movie is written, nor is its temporary file left. Each way a
// movie frame is packed: 8-bit rows as they are (.mov), over black (.mp4), through the palette (.gif),
// 16 bits, and converted to the output's colour space a band at a time.
TEST(HostileFiles, AMovieRefusesFramesThatChangeSize) {
  struct Case {
    const char* movie;
    std::vector<std::string> args;
    int width, height;  // frame 1's size; frames 0 and 2 are 8x6
  };
  const std::vector<Case> cases = {
      {"m.mov", {}, 12, 8},
      {"m.mov", {}, 4, 4},
      {"m.mp4", {}, 12, 8},
      {"m.mp4", {}, 8, 4},
      {"m.gif", {}, 12, 8},
      {"m.gif", {}, 4, 6},
      {"m.mov", {"--depth", "16"}, 12, 8},
      {"m.mov", {"--output-space", "linear"}, 4, 4},
  };
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(std::string(c.movie) + " " + size + (c.args.empty() ? "" : " " + c.args[0]));
    TempFolder folder("size-change");
    const std::filesystem::path out = folder / "out";
    std::filesystem::create_directory(out);
    WriteBytes(folder / "seq_0000.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
    WriteBytes(folder / "seq_0001.png", Png(c.width, c.height, 2, 8, Rows(c.width, c.height, "abc")));
    WriteBytes(folder / "seq_0002.png", Png(8, 6, 2, 8, Rows(8, 6, "abc")));
    std::vector<std::string> args{"render",   "--quiet",
                                  "--jobs",   "1",
                                  "--frames", "0-2",
                                  "--layer",  (folder / "seq_####.png").string(),
                                  "--output", (out / c.movie).string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, folder / "stderr.txt");
    ASSERT_TRUE(fxhost.started());
    EXPECT_EQ(fxhost.Wait(), 1);
    const std::string err = fxhost.Output();
    EXPECT_NE(err.find("frame 1: FAILED, \"" + (out / c.movie).string() + "\": frame 1 is " + size +
                       ", but the movie's frames are 8x6: a movie keeps one frame size"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("no movie written"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_empty(out));
  }
}

}  // namespace
}  // namespace fxhost
