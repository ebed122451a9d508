// The built-in test card and the frame checksum: both are golden results, so both are pinned here.
#include <gtest/gtest.h>

#include <cstring>

#include "fxhost/files/test_card.h"
#include "fxhost/frames/frame_checksum.h"
#include "world_pixels.h"

namespace fxhost {
namespace {

using testing::Channels;
using testing::WorldOf;

TEST(FrameChecksum, IsTheStandardCrc32OverAlphaRedGreenBlue) {
  const char* check = "123456789";
  EXPECT_EQ(Crc32(std::as_bytes(std::span(check, std::strlen(check)))), 0xCBF43926u);

  const host::WorldBuffer one = WorldOf<PF_Pixel>(1, 1, {{4, 1, 2, 3}});  // a, r, g, b
  const std::byte argb[] = {std::byte{4}, std::byte{1}, std::byte{2}, std::byte{3}};
  EXPECT_EQ(FrameCrc(one), Crc32(argb));

  const host::WorldBuffer deep = WorldOf<PF_Pixel16>(1, 1, {{0x8000, 0x0102, 0, 0}});
  const std::byte little_endian[] = {std::byte{0x00}, std::byte{0x80}, std::byte{0x02}, std::byte{0x01},
                                     std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0}};
  EXPECT_EQ(FrameCrc(deep), Crc32(little_endian));

  // Every channel counts, and so does the depth.
  const host::WorldBuffer swapped = WorldOf<PF_Pixel>(1, 1, {{1, 4, 2, 3}});
  EXPECT_NE(FrameCrc(one), FrameCrc(swapped));
}

TEST(TestCard, SamePictureEveryRunInEveryDepth) {
  // Golden lines: a change here changes every golden result made from the test card.
  struct Case {
    host::PixelDepth depth;
    const char* line;
  };
  const std::vector<Case> cases = {
      // The card's 0.9 channels are 229 in 8-bit: 0.9f is just below 229.5 / 255.
      {host::PixelDepth::k8Bit, "7, 8, 160x90, 0x39949e0e"},
      {host::PixelDepth::k16Bit, "7, 16, 160x90, 0x12b1796d"},
      {host::PixelDepth::kFloat, "7, 32, 160x90, 0x85634387"},
  };
  for (const Case& c : cases) {
    const host::WorldBuffer card = MakeTestCard({160, 90}, c.depth);
    EXPECT_EQ(card.depth(), c.depth);
    EXPECT_TRUE(testing::SamePixels(card, MakeTestCard({160, 90}, c.depth)));
    EXPECT_EQ(FrameChecksumLine(7, card), c.line);
  }
}

TEST(TestCard, TilesAreNumberedColouredAndSoftEdged) {
  const host::WorldBuffer card = MakeTestCard({400, 300}, host::PixelDepth::k8Bit);
  const auto at = [&](int x, int y) { return Channels(card.at<PF_Pixel>(x, y)); };
  EXPECT_LT(at(0, 0)[0], 10);  // the soft edge
  EXPECT_LT(at(399, 150)[0], 10);
  EXPECT_EQ(at(200, 150)[0], 255);
  // Each tile has its own colour; its middle carries the white number.
  EXPECT_NE(at(20, 20), at(120, 20));
  EXPECT_EQ(at(50, 50),
            (std::array<A_u_char, 4>{255, 255, 255, 255}));  // the "1" of tile 1 runs through its middle
  // Odd sizes down to one pixel work.
  for (ImageSize size : {ImageSize{1, 1}, ImageSize{3, 2}, ImageSize{7, 1000}}) {
    EXPECT_EQ(MakeTestCard(size, host::PixelDepth::k16Bit).width(), size.width);
  }
}

}  // namespace
}  // namespace fxhost
