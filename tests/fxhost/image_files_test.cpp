// host::PixelDepth conversions and image files: the round trips that must be exact, and writes that fail
// cleanly.
#include "fxhost/files/image_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "effect_params.h"
#include "fxhost/core/input_error.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/output_spec.h"
#include "fxhost/files/test_card.h"
#include "fxhost/frames/frame_checksum.h"
#include "world_pixels.h"

namespace fxhost {
namespace {

using testing::Channels;
using testing::SamePixels;
using testing::WorldOf;

// Every depth conversion of fxhost's pictures is the host's one rule: a world's rows converted to
// another depth, a world packed into a file's channels (16-bit on the files' scale, over black,
// premultiplied).
TEST(ImageConvert, DepthConversionsFollowTheHostsScales) {
  const host::WorldBuffer eight =
      WorldOf<PF_Pixel>(4, 1, {{255, 0, 1, 128}, {0, 255, 254, 127}, {5, 2, 3, 4}, {25, 100, 200, 50}});
  host::WorldBuffer sixteen(4, 1, host::PixelDepth::k16Bit), unit(4, 1, host::PixelDepth::kFloat);
  ConvertRows(eight, sixteen);
  ConvertRows(eight, unit);
  for (int x = 0; x < 4; ++x) {
    const PF_Pixel p = eight.at<PF_Pixel>(x, 0);
    EXPECT_EQ(sixteen.at<PF_Pixel16>(x, 0).red, std::lround(p.red * 32768.0 / 255)) << x;
    EXPECT_EQ(sixteen.at<PF_Pixel16>(x, 0).green, std::lround(p.green * 32768.0 / 255)) << x;
    EXPECT_FLOAT_EQ(unit.at<PF_PixelFloat>(x, 0).blue, p.blue / 255.0f) << x;
  }
  // Back to 8-bit returns every value; float out of range clamps.
  for (const host::WorldBuffer* deeper : {&sixteen, &unit}) {
    host::WorldBuffer back(4, 1, host::PixelDepth::k8Bit);
    ConvertRows(*deeper, back);
    EXPECT_TRUE(SamePixels(back, eight));
  }
  const host::WorldBuffer wild = WorldOf<PF_PixelFloat>(1, 1, {{0.5f, 2.0f, -1.0f, NAN}});
  host::WorldBuffer wild16(1, 1, host::PixelDepth::k16Bit);
  ConvertRows(wild, wild16);
  EXPECT_EQ(Channels(wild16.at<PF_Pixel16>(0, 0)), (std::array<A_u_short, 4>{16384, 32768, 0, 0}));
  // Just below a halfway point: the host's world conversion and fxhost's pictures agree (128).
  const host::WorldBuffer halfway = WorldOf<PF_PixelFloat>(1, 1, {{1.0f, 0.503921568f, 0.0f, 0.0f}});
  host::WorldBuffer halfway8(1, 1, host::PixelDepth::k8Bit);
  ConvertRows(halfway, halfway8);
  EXPECT_EQ(halfway8.at<PF_Pixel>(0, 0).red, 128);

  for (unsigned v = 0; v <= 32768; ++v) {
    ASSERT_EQ(FileToHost16(HostToFile16(static_cast<std::uint16_t>(v))), v);
  }
  EXPECT_EQ(HostToFile16(32768), 65535);
  EXPECT_EQ(FileToHost16(65535), 32768);

  // Packed for files: red, green, blue, alpha in the file's depth and scale.
  struct Case {
    const char* what;
    FilePixels file;
    std::vector<double> first_pixel;  // the first pixel of `eight` as packed
  };
  const Case cases[] = {
      {"8-bit RGBA", {host::PixelDepth::k8Bit, 4, false, false}, {0, 1, 128, 255}},
      {"16-bit RGBA, the files' scale (through the host's)",
       {host::PixelDepth::k16Bit, 4, false, false},
       {0, 258, 32895, 65535}},
      {"JPEG: over black, no alpha", {host::PixelDepth::k8Bit, 3, false, true}, {0, 1, 128}},
      {"movie over black", {host::PixelDepth::k8Bit, 4, false, true}, {0, 1, 128, 255}},
      {"EXR: premultiplied float",
       {host::PixelDepth::kFloat, 4, true, false},
       {0, 1 / 255.0, 128 / 255.0, 1}},
  };
  const host::WorldBuffer half_alpha = WorldOf<PF_Pixel>(1, 1, {{128, 200, 100, 50}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::byte> packed(PackedRowBytes(4, c.file));
    PackRow(eight, 0, c.file, packed.data());
    for (std::size_t i = 0; i < c.first_pixel.size(); ++i) {
      double value = 0;
      if (c.file.depth == host::PixelDepth::k8Bit) value = std::to_integer<int>(packed[i]);
      if (c.file.depth == host::PixelDepth::k16Bit)
        value = reinterpret_cast<const std::uint16_t*>(packed.data())[i];
      if (c.file.depth == host::PixelDepth::kFloat) value = reinterpret_cast<const float*>(packed.data())[i];
      EXPECT_NEAR(value, c.first_pixel[i], 1e-6) << i;
    }
    // Half alpha: over black halves the colour, premultiplied too; straight files keep it.
    std::vector<std::byte> one(PackedRowBytes(1, c.file));
    PackRow(half_alpha, 0, c.file, one.data());
    if (c.file.over_black) {
      EXPECT_EQ(std::to_integer<int>(one[0]), 100);
    }
    if (c.file.premultiplied) {
      EXPECT_NEAR(reinterpret_cast<const float*>(one.data())[0], 200 / 255.0 * 128 / 255.0, 1e-6);
    }
  }
}

// The card as a host world whose rows are padded, so reading rows in place must skip the padding.
host::WorldBuffer PaddedWorldOf(const host::WorldBuffer& plain) {
  host::WorldBuffer padded(plain.width(), plain.height(), plain.depth(), 5);
  const FrameRows from = plain;
  for (int y = 0; y < from.height; ++y) {
    std::memcpy(reinterpret_cast<std::byte*>(padded.world().data) + y * padded.rowbytes(), from.row(y),
                from.row_bytes());
  }
  return padded;
}

// A raw frame, written by every build, holds exactly the bytes its checksum is taken over, row padding
// left out.
TEST(ImageFiles, RawFramesHoldTheChecksumsBytes) {
  const testing::TempFolder folder("raw");
  for (const host::PixelDepth depth :
       {host::PixelDepth::k8Bit, host::PixelDepth::k16Bit, host::PixelDepth::kFloat}) {
    const host::WorldBuffer card = MakeTestCard({7, 3}, depth);
    const auto path = folder / ("card_" + std::to_string(host::bits_per_channel(depth)) + ".raw");
    const auto read = [](const std::filesystem::path& file) {
      std::ifstream in(file, std::ios::binary);
      return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    WriteImageFile(path, card, FileFormat::kRaw);
    const std::string bytes = read(path);
    EXPECT_EQ(bytes.size(), 7u * 3u * 4u * (static_cast<unsigned>(host::bits_per_channel(depth)) / 8u));
    EXPECT_EQ(Crc32(std::as_bytes(std::span(bytes.data(), bytes.size()))), FrameCrc(card));

    const host::WorldBuffer world = PaddedWorldOf(card);
    EXPECT_EQ(FrameCrc(world), FrameCrc(card));
    EXPECT_EQ(FrameChecksumLine(4, world), FrameChecksumLine(4, card));
    WriteRawFile(path, world);
    EXPECT_EQ(read(path), bytes);
  }
}

#if ZELKRA_IMAGE_FILES

// Every 16-bit host value, with alpha varying independently of colour.
host::WorldBuffer AllSixteenBitValues() {
  host::WorldBuffer world(257, 128, host::PixelDepth::k16Bit);  // 32896 pixels >= 32769 values
  for (std::size_t i = 0; i < 257 * 128; ++i) {
    const auto v = static_cast<std::uint16_t>(std::min<std::size_t>(i, 32768));
    world.at<PF_Pixel16>(static_cast<A_long>(i % 257), static_cast<A_long>(i / 257)) = {
        static_cast<std::uint16_t>(i * 13 % 32769), v, static_cast<std::uint16_t>(32768 - v),
        static_cast<std::uint16_t>(i * 7 % 32769)};
  }
  return world;
}

TEST(ImageFiles, SixteenBitPngTiffAndDpxRoundTripsAreExact) {
  const testing::TempFolder folder("png16");
  const host::WorldBuffer image = AllSixteenBitValues();
  for (auto [name, format] : {std::pair{"a.png", FileFormat::kPng}, std::pair{"a.tif", FileFormat::kTiff},
                              std::pair{"a.dpx", FileFormat::kDpx}}) {
    WriteImageFile(folder / name, image, format);
    const host::WorldBuffer read = ReadImageFile(folder / name);
    ASSERT_EQ(read.depth(), host::PixelDepth::k16Bit) << name;
    EXPECT_TRUE(SamePixels(read, image)) << name;
  }
}

TEST(ImageFiles, EightBitAndFloatRoundTripsAreExact) {
  const testing::TempFolder folder("float");
  host::WorldBuffer image(64, 32, host::PixelDepth::kFloat);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-0.5f, 4.0f);  // float keeps values outside 0..1
  for (int y = 0; y < 32; ++y) {
    for (PF_PixelFloat& p : image.row<PF_PixelFloat>(y)) {
      p.red = value(random), p.green = value(random), p.blue = value(random), p.alpha = value(random) / 4;
    }
  }
  // Colour under zero alpha survives: alpha is unassociated.
  image.at<PF_PixelFloat>(0, 0) = {0.0f, 0.75f, 0.5f, 0.25f};
  WriteImageFile(folder / "f.tif", image, FileFormat::kTiff);
  const host::WorldBuffer read = ReadImageFile(folder / "f.tif");
  ASSERT_EQ(read.depth(), host::PixelDepth::kFloat);
  EXPECT_TRUE(SamePixels(read, image));

  // Soft alpha edge: straight colour must survive.
  const host::WorldBuffer card = MakeTestCard({96, 54}, host::PixelDepth::k8Bit);
  WriteImageFile(folder / "c.png", card, FileFormat::kPng);
  WriteImageFile(folder / "c.tiff", card, FileFormat::kTiff);
  EXPECT_TRUE(SamePixels(ReadImageFile(folder / "c.png"), card));
  EXPECT_TRUE(SamePixels(ReadImageFile(folder / "c.tiff"), card));
}

// A frame written from padded rows, band by band, is the file written from the same pixels unpadded:
// every format and depth, a height that is not a whole number of bands.
TEST(ImageFiles, FramesWrittenFromPaddedRowsEqualFramesWrittenFromPlainOnes) {
  const testing::TempFolder folder("rows");
  for (const host::PixelDepth depth :
       {host::PixelDepth::k8Bit, host::PixelDepth::k16Bit, host::PixelDepth::kFloat}) {
    const host::WorldBuffer card = MakeTestCard({45, 37}, depth);
    const host::WorldBuffer world = PaddedWorldOf(card);
    for (const char* extension : {"png", "tif", "exr", "jpg"}) {
      const std::string name = std::to_string(host::bits_per_channel(depth)) + "." + extension;
      const FileFormat format =
          ParseOutputSpec((folder / ("f." + std::string(extension))).string(), 1).format;
      WriteImageFile(folder / ("picture" + name), card, format);
      WriteImageFile(folder / ("rows" + name), world, format);
      EXPECT_TRUE(
          SamePixels(ReadImageFile(folder / ("rows" + name)), ReadImageFile(folder / ("picture" + name))))
          << name;
    }
  }
}

TEST(ImageFiles, ExrIsPremultipliedOnDiskAndStraightInMemory) {
  const testing::TempFolder folder("exr");
  const host::WorldBuffer image =
      WorldOf<PF_PixelFloat>(2, 1, {{0.5f, 0.8f, 0.4f, 0.2f}, {0.0f, 0.3f, 0.3f, 0.3f}});
  WriteImageFile(folder / "a.exr", image, FileFormat::kExr);
  const host::WorldBuffer read = ReadImageFile(folder / "a.exr");
  ASSERT_EQ(read.depth(), host::PixelDepth::kFloat);
  EXPECT_NEAR(read.at<PF_PixelFloat>(0, 0).red, 0.8f, 1e-6);
  EXPECT_NEAR(read.at<PF_PixelFloat>(0, 0).blue, 0.2f, 1e-6);
  EXPECT_EQ(read.at<PF_PixelFloat>(0, 0).alpha, 0.5f);
  // Nothing to recover under zero alpha.
  EXPECT_EQ(Channels(read.at<PF_PixelFloat>(1, 0)), (std::array<float, 4>{}));
}

// What an EXR file's header says of its compression and its channels' type, read from the file's own
// bytes: the magic number and version, then attributes (name, type, size, value) up to an empty name.
struct ExrHeader {
  int compression = -1;       // OpenEXR's code: 0 none, 1 rle, 2 zips, 3 zip, 4 piz, 5 pxr24, ... 8 dwaa
  std::set<int> pixel_types;  // of every channel: 1 half, 2 float
};

ExrHeader ReadExrHeader(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ExrHeader header;
  std::size_t at = 8;
  while (at < bytes.size() && bytes[at] != '\0') {
    const std::size_t name_end = bytes.find('\0', at), type_end = bytes.find('\0', name_end + 1);
    const std::string name = bytes.substr(at, name_end - at);
    std::int32_t size = 0;
    std::memcpy(&size, bytes.data() + type_end + 1, 4);
    const std::string value = bytes.substr(type_end + 5, static_cast<std::size_t>(size));
    if (name == "compression") header.compression = value.at(0);
    if (name == "channels") {
      // Each channel: its name, then its pixel type and 12 more bytes.
      for (std::size_t c = 0; c < value.size() && value[c] != '\0';) {
        const std::size_t end = value.find('\0', c);
        std::int32_t type = 0;
        std::memcpy(&type, value.data() + end + 1, 4);
        header.pixel_types.insert(type);
        c = end + 17;
      }
    }
    at = type_end + 5 + static_cast<std::size_t>(size);
  }
  return header;
}

// --exr-type and --exr-compression: what they write, read back from the file, and the pixels that
// come back; values that are not EXR's, or not for an EXR output, are refused by name.
TEST(ImageFiles, ExrChannelTypeAndCompressionAreWrittenAsAsked) {
  const testing::TempFolder folder("exr-settings");
  const host::WorldBuffer card = MakeTestCard({40, 37}, host::PixelDepth::k16Bit);
  struct Case {
    const char* type;
    const char* compression;
    int compression_code;
    int pixel_type;
    double tolerance;  // of the float values read back (0: exact)
  };
  const Case cases[] = {
      {"", "", 3, 2, 0},
      {"float", "none", 0, 2, 0},
      {"float", "piz", 4, 2, 0},
      {"half", "", 3, 1, 1e-3},
      {"half", "zips", 2, 1, 1e-3},
      {"half", "dwaa", 8, 1, 3e-2},
      {"float", "pxr24", 5, 2, 1e-4},
  };
  host::WorldBuffer linear(card.width(), card.height(), host::PixelDepth::kFloat);
  ConvertRows(card, linear);
  for (const Case& c : cases) {
    const std::string name = std::string("t_") + c.type + "_" + c.compression + ".exr";
    SCOPED_TRACE(name);
    WriteImageFile(folder / name, card, FileFormat::kExr, {},
                   ParseExrSettings(c.type, c.compression, FileFormat::kExr));
    const ExrHeader header = ReadExrHeader(folder / name);
    EXPECT_EQ(header.compression, c.compression_code);
    EXPECT_EQ(header.pixel_types, std::set<int>{c.pixel_type});
    const host::WorldBuffer read = ReadImageFile(folder / name);
    ASSERT_EQ(read.depth(), host::PixelDepth::kFloat);
    // Opaque pixels, inside the card's soft edge (where colour is divided by alpha again).
    for (const auto& [x, y] : {std::pair{20, 18}, std::pair{5, 30}, std::pair{33, 4}}) {
      const auto got = Channels(read.at<PF_PixelFloat>(x, y)),
                 want = Channels(linear.at<PF_PixelFloat>(x, y));
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], c.tolerance) << x << "," << y << " " << i;
    }
  }

  const std::pair<std::pair<const char*, const char*>, const char*> refused[] = {
      {{"double", ""}, "--exr-type \"double\": not a channel type of EXR files"},
      {{"", "jpeg"}, "--exr-compression \"jpeg\": not a compression of EXR files"},
  };
  for (const auto& [values, message] : refused) {
    try {
      ParseExrSettings(values.first, values.second, FileFormat::kExr);
      ADD_FAILURE() << message;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseExrSettings("half", "", FileFormat::kPng), InputError);
  EXPECT_THROW(ParseExrSettings("", "zip", FileFormat::kTiff), InputError);
}

TEST(ImageFiles, FilesWithoutAlphaAreOpaqueAndWrittenOverBlack) {
  const testing::TempFolder folder("jpeg");
  host::WorldBuffer image(8, 8, host::PixelDepth::k8Bit);
  image.fill(PF_Pixel{128, 200, 100, 50});
  WriteImageFile(folder / "a.jpg", image, FileFormat::kJpeg);
  const host::WorldBuffer read = ReadImageFile(folder / "a.jpg");
  ASSERT_EQ(read.depth(), host::PixelDepth::k8Bit);
  EXPECT_EQ(read.at<PF_Pixel>(3, 3).alpha, 255);
  EXPECT_NEAR(read.at<PF_Pixel>(3, 3).red, 100, 3);  // 200 at half alpha over black
}

TEST(ImageFiles, UnreadableFilesAndFailedWritesAreClean) {
  const testing::TempFolder folder("failures");
  const std::string missing = (folder / "missing.png").string();
  try {
    ReadImageFile(missing);
    ADD_FAILURE() << "read a missing file";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  std::ofstream(folder / "junk.png") << "not a picture";
  EXPECT_THROW(ReadImageFile(folder / "junk.png"), InputError);

  // The final name is taken by a folder: the picture is written in full, the rename fails, and neither
  // a partial file nor the temporary one is left.
  std::filesystem::create_directories(folder / "frame_0001.png" / "inside");
  EXPECT_THROW(WriteImageFile(folder / "frame_0001.png", MakeTestCard({32, 32}, host::PixelDepth::k8Bit),
                              FileFormat::kPng),
               std::runtime_error);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"frame_0001.png", "junk.png"}));
  EXPECT_THROW(WriteImageFile(folder / "no" / "f.png", MakeTestCard({32, 32}, host::PixelDepth::k8Bit),
                              FileFormat::kPng),
               std::runtime_error);
}

#endif  // ZELKRA_IMAGE_FILES

}  // namespace
}  // namespace fxhost
