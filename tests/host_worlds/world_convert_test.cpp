// Converting a world's pixels to another depth: exact 8-bit to 16-bit, rounding to nearest into the
// integer depths, and out-of-range or NaN float channels held to the channel's range.
#include "host/world_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace host {
namespace {

TEST(WorldConvert, ChannelsScaleRoundAndStayInRange) {
  WorldBuffer floats(4, 1, PixelDepth::kFloat);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channels are alpha, red, green, blue; 0.5 x 255 = 127.5 rounds up to 128 and 1/255 comes back
  // as exactly 1.
  floats.at<PF_PixelFloat>(0, 0) = {1.0f, 0.5f, 0.0f, 1.0f / 255.0f};
  // NaN becomes 0, -0.25 clamps to 0 and 3.0 clamps to the channel maximum: 255 at 8 bits, 32768
  // at 16 bits.
  floats.at<PF_PixelFloat>(1, 0) = {nan, -0.25f, 3.0f, nan};
  // Scaled to 8 bits these are 0.6, 0.4 and 254.6, which round to 1, 0 and 255.
  floats.at<PF_PixelFloat>(2, 0) = {0.6f / 255.0f, 0.4f / 255.0f, 254.6f / 255.0f, 1.0f};
  // Infinities clamp like finite overflow; 0.25 x 255 = 63.75 gives 64 and 0.75 x 255 = 191.25
  // gives 191.
  floats.at<PF_PixelFloat>(3, 0) = {std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(), 0.25f, 0.75f};

  const WorldBuffer eight = convert_world(floats, PixelDepth::k8Bit);
  const auto p8 = [&](int x) {
    const PF_Pixel p = eight.at<PF_Pixel>(x, 0);
    return std::vector<int>{p.alpha, p.red, p.green, p.blue};
  };
  EXPECT_EQ(p8(0), (std::vector<int>{255, 128, 0, 1}));
  EXPECT_EQ(p8(1), (std::vector<int>{0, 0, 255, 0}));
  EXPECT_EQ(p8(2), (std::vector<int>{1, 0, 255, 255}));
  EXPECT_EQ(p8(3), (std::vector<int>{255, 0, 64, 191}));

  const WorldBuffer sixteen = convert_world(floats, PixelDepth::k16Bit);
  const PF_Pixel16 q = sixteen.at<PF_Pixel16>(1, 0);
  EXPECT_EQ((std::vector<int>{q.alpha, q.red, q.green, q.blue}), (std::vector<int>{0, 0, 32768, 0}));
}

TEST(WorldConvert, EightBitToSixteenIsExactAndBack) {
  WorldBuffer eight(256, 1, PixelDepth::k8Bit);
  for (int v = 0; v < 256; ++v) eight.at<PF_Pixel>(v, 0) = {A_u_char(v), A_u_char(v), A_u_char(255 - v), 0};
  const WorldBuffer sixteen = convert_world(eight, PixelDepth::k16Bit);
  const WorldBuffer back = convert_world(sixteen, PixelDepth::k8Bit);
  for (int v = 0; v < 256; ++v) {
    // The 16-bit value is v x 32768 / 255 rounded to nearest: v = 1 gives (32768 + 127) / 255 =
    // 129, and v = 255 gives 32768.
    EXPECT_EQ(sixteen.at<PF_Pixel16>(v, 0).alpha, (v * 32768 + 127) / 255) << v;
    // Converting back to 8 bits restores every value, so no two 8-bit values share one 16-bit
    // value.
    EXPECT_EQ(back.at<PF_Pixel>(v, 0).red, v);
    EXPECT_EQ(back.at<PF_Pixel>(v, 0).green, 255 - v);
  }
}

}  // namespace
}  // namespace host
