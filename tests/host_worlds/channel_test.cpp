// The one channel conversion between the depths: every 8-bit and 16-bit value, every float on a
// 2^-24 grid of [0, 1] against exact integer rounding, and the float edge values.
#include "sampling/channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace sampling {
namespace {

using std::uint16_t;
using std::uint8_t;

TEST(Channel, EveryEightBitValueConvertsAndComesBack) {
  for (unsigned v = 0; v <= 255; ++v) {
    const auto c = static_cast<uint8_t>(v);
    const uint16_t deep = convert_channel<uint16_t>(c);
    // v * 32768 / 255 is never halfway; nearest by exact integer division.
    EXPECT_EQ(deep, (v * 32768 + 127) / 255) << v;
    EXPECT_EQ(convert_channel<uint8_t>(deep), c) << v;
    const float unit = convert_channel<float>(c);
    EXPECT_EQ(unit, static_cast<float>(v) / 255.0f) << v;  // the float nearest v / 255
    EXPECT_EQ(convert_channel<uint8_t>(unit), c) << v;
    EXPECT_EQ(convert_channel<uint8_t>(c), c);
  }
}

TEST(Channel, EverySixteenBitValueConvertsAndComesBack) {
  for (unsigned v = 0; v <= 65535; ++v) {
    const auto c = static_cast<uint16_t>(v);
    const unsigned held = v > 32768 ? 32768 : v;
    // Nearest of v * 255 / 32768, halves up (v = 16384 is 127.5 and gives 128).
    EXPECT_EQ(convert_channel<uint8_t>(c), (held * 255 * 2 + 32768) / 65536) << v;
    const float unit = convert_channel<float>(c);
    EXPECT_EQ(unit, static_cast<float>(v) / 32768.0f) << v;  // exact: a power of two
    EXPECT_EQ(convert_channel<uint16_t>(unit), held) << v;
  }
}

TEST(Channel, FloatsRoundToNearestExactly) {
  // Every multiple of 2^-24 in [0, 1] (every float of [0.5, 1] among them): the exact product
  // k * S / 2^24 rounded to nearest, halves up, in integers.
  constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
  for (std::uint64_t k = 0; k <= kSteps; ++k) {
    const float f = static_cast<float>(k) / static_cast<float>(kSteps);
    const auto want8 = static_cast<unsigned>((2 * k * 255 + kSteps) / (2 * kSteps));
    const auto want16 = static_cast<unsigned>((2 * k * 32768 + kSteps) / (2 * kSteps));
    if (convert_channel<uint8_t>(f) != want8 || convert_channel<uint16_t>(f) != want16) {
      FAIL() << "k " << k << ": 8-bit " << int{convert_channel<uint8_t>(f)} << " (want " << want8
             << "), 16-bit " << convert_channel<uint16_t>(f) << " (want " << want16 << ")";
    }
  }
}

TEST(Channel, FloatEdgeValues) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    unsigned eight;
    unsigned sixteen;
  };
  const Case cases[] = {
      {kNan, 0, 0},
      {-kNan, 0, 0},
      {kInf, 255, 32768},
      {-kInf, 0, 0},
      {-0.0f, 0, 0},
      {-0.25f, 0, 0},
      {-std::numeric_limits<float>::denorm_min(), 0, 0},
      {1.0f, 255, 32768},
      {1.0000001f, 255, 32768},
      {3.0f, 255, 32768},
      {std::numeric_limits<float>::max(), 255, 32768},
      {0.5f, 128, 16384},                            // 127.5: halves go up
      {0.5f / 32768.0f, 0, 1},                       // 16-bit halfway, exactly representable
      {32767.5f / 32768.0f, 255, 32768},             // the last 16-bit halfway
      {0.503921568f, 128, 16513},                    // 128.49999994 in 8-bit: not 129
      {std::nextafter(0.5f / 255.0f, 0.0f), 0, 64},  // the float just below 0.5 in 8-bit
      {std::nextafter(0.5f / 255.0f, 1.0f), 1, 64},  // and just above
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert_channel<uint8_t>(c.value), c.eight) << c.value;
    EXPECT_EQ(convert_channel<uint16_t>(c.value), c.sixteen) << c.value;
  }
  // Float to float keeps every value, NaN and out-of-range ones included.
  EXPECT_TRUE(std::isnan(convert_channel<float>(kNan)));
  EXPECT_EQ(convert_channel<float>(-2.5f), -2.5f);
  EXPECT_EQ(convert_channel<float>(kInf), kInf);
}

TEST(Channel, ValuesInChannelUnitsRoundHalvesUpAndStayInRange) {
  EXPECT_EQ(round_to_channel<uint8_t>(127.5), 128);
  EXPECT_EQ(round_to_channel<uint8_t>(127.49999999999999), 127);
  EXPECT_EQ(round_to_channel<uint8_t>(255.4), 255);
  EXPECT_EQ(round_to_channel<uint8_t>(300.0), 255);
  EXPECT_EQ(round_to_channel<uint16_t>(40000.0), 32768);
  EXPECT_EQ(round_to_channel<uint16_t>(-1.0), 0);
  EXPECT_EQ(round_to_channel<uint16_t>(std::nan("")), 0);
  EXPECT_EQ(round_to_channel<float>(1.5), 1.5f);
}

}  // namespace
}  // namespace sampling
