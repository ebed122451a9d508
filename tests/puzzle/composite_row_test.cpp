// Rows composited several pixels at a time against the operator applied pixel by pixel: the same
// bits for every pixel, in every depth, both ways round, at any start and length, with a repeated
// edge pixel after the row. The rows are runs of each case of the operator (nothing underneath,
// opaque top, transparent top, both transparent, the general case) and, in 16-bit and float, values
// outside the channel range (alphas above full scale, -0.0, NaN, infinities, denormals).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "render/pixels/composite_over_row.h"

namespace {

enum Kind {
  kNothingUnderneath,
  kOpaqueTop,
  kTransparentTop,
  kBothTransparent,
  kGeneral,
  kOutOfRange,
  kKinds
};

template <typename Pixel>
struct Channels;

template <>
struct Channels<PF_Pixel> {
  static A_u_char Full() { return 255; }
  static A_u_char Any(std::mt19937& r) { return static_cast<A_u_char>(r() % 256); }
  static A_u_char Partial(std::mt19937& r) { return static_cast<A_u_char>(1 + r() % 254); }
  static A_u_char Odd(std::mt19937& r) { return Any(r); }  // every 8-bit value is in range
};

template <>
struct Channels<PF_Pixel16> {
  static A_u_short Full() { return 32768; }
  static A_u_short Any(std::mt19937& r) { return static_cast<A_u_short>(r() % 32769); }
  static A_u_short Partial(std::mt19937& r) { return static_cast<A_u_short>(1 + r() % 32767); }
  // Above full scale, up to the largest 16-bit value, or near the edges of the range.
  static A_u_short Odd(std::mt19937& r) {
    const A_u_short edges[] = {0, 1, 32767, 32768, 32769, 65535};
    return r() % 2 ? static_cast<A_u_short>(32769 + r() % 32767) : edges[r() % 6];
  }
};

template <>
struct Channels<PF_PixelFloat> {
  static float Full() { return 1.0f; }
  static float Any(std::mt19937& r) {
    return static_cast<float>(static_cast<int32_t>(r() % 1537) - 256) / 1024.0f;
  }
  static float Partial(std::mt19937& r) {
    return r() % 2 ? static_cast<float>(1 + r() % 1023) / 1024.0f
                   : std::uniform_real_distribution<float>(1e-30f, 0.9999999f)(r);
  }
  static float Odd(std::mt19937& r) {
    const float odd[] = {-0.0f,
                         std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::denorm_min(),
                         -0.5f,
                         1.5f,
                         1.0000001f,
                         3.0f};
    return odd[r() % 10];
  }
};

// A (bottom, top) pair of the given kind.
template <typename Pixel>
void MakePair(Kind kind, std::mt19937& r, Pixel& bottom, Pixel& top) {
  using C = Channels<Pixel>;
  const auto pixel = [&](auto alpha) { return Pixel{alpha, C::Any(r), C::Any(r), C::Any(r)}; };
  switch (kind) {
    case kNothingUnderneath:
      bottom = pixel(decltype(C::Full()){0});
      top = pixel(C::Partial(r));
      break;
    case kOpaqueTop:
      bottom = pixel(C::Partial(r));
      top = pixel(C::Full());
      break;
    case kTransparentTop:
      bottom = pixel(r() % 2 ? C::Full() : C::Partial(r));
      top = pixel(decltype(C::Full()){0});
      break;
    case kBothTransparent:
      bottom = pixel(decltype(C::Full()){0});
      top = pixel(decltype(C::Full()){0});
      break;
    case kGeneral:
      bottom = pixel(r() % 4 == 0 ? C::Full() : C::Partial(r));
      top = pixel(C::Partial(r));
      break;
    default:  // one or more channels outside the range
      bottom = pixel(r() % 2 ? C::Odd(r) : C::Partial(r));
      top = Pixel{r() % 2 ? C::Odd(r) : C::Partial(r), C::Odd(r), C::Any(r), C::Odd(r)};
      if (r() % 2) bottom.green = C::Odd(r);
      break;
  }
}

// A pixel's bytes in hexadecimal, for the failure messages.
template <typename Pixel>
std::string Bytes(const Pixel& p) {
  unsigned char bytes[sizeof(Pixel)];
  std::memcpy(bytes, &p, sizeof p);
  std::string text;
  for (const unsigned char b : bytes) text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
  return text;
}

// The same bits, except that a NaN channel matches any NaN: where a float sum meets two NaNs, the
// one it passes on depends on how the compiler orders the operands at each place the operator is
// inlined, so two places of the scalar operator itself can differ there.
template <typename Pixel>
bool SameResult(const Pixel& a, const Pixel& b) {
  if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) {
    const auto same = [](float x, float y) {
      return (x != x && y != y) || std::memcmp(&x, &y, sizeof x) == 0;
    };
    return same(a.alpha, b.alpha) && same(a.red, b.red) && same(a.green, b.green) && same(a.blue, b.blue);
  } else {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
}

template <OverSide side, typename Pixel>
void ExpectRowMatchesPixels(const std::vector<Pixel>& output, const std::vector<Pixel>& source, int32_t start,
                            int32_t n, const Pixel& edge, int32_t m, const char* what) {
  std::vector<Pixel> fast = output, plain = output;
  CompositeRow<side>(fast.data() + start, source.data() + start, n, edge, m);
  for (int32_t i = 0; i < n; ++i) CompositePixel<side>(plain[start + i], source[start + i]);
  for (int32_t i = n; i < n + m; ++i) CompositePixel<side>(plain[start + i], edge);
  for (size_t i = 0; i < fast.size(); ++i) {
    ASSERT_TRUE(SameResult(fast[i], plain[i]))
        << what << ", " << (side == OverSide::kSourceOnTop ? "source on top" : "source underneath")
        << ": pixel " << i << " of a row from " << start << ", " << n << " + " << m << " pixels, output "
        << Bytes(output[i]) << " source " << Bytes(i >= static_cast<size_t>(start + n) ? edge : source[i])
        << ": " << Bytes(fast[i]) << " instead of " << Bytes(plain[i]);
  }
}

// Rows made of runs of one kind each (a run of 1 to 24 pixels), or of a kind chosen pixel by pixel.
template <typename Pixel>
void CompareRandomRows(uint32_t seed) {
  std::mt19937 r(seed);
  for (int round = 0; round < 4000; ++round) {
    const int32_t start = static_cast<int32_t>(r() % 5);
    const int32_t n = static_cast<int32_t>(r() % (round % 10 == 0 ? 300 : 40));
    const int32_t m = r() % 3 == 0 ? static_cast<int32_t>(r() % 20) : 0;
    const int32_t size = start + n + m + static_cast<int32_t>(r() % 3);
    std::vector<Pixel> bottoms(size), tops(size);
    const bool runs = r() % 4 != 0;
    const bool out_of_range = r() % 3 == 0;
    for (int32_t i = 0; i < size;) {
      const Kind kind = static_cast<Kind>(r() % (out_of_range ? kKinds : kOutOfRange));
      const int32_t run = runs ? 1 + static_cast<int32_t>(r() % 24) : 1;
      for (int32_t j = 0; j < run && i < size; ++j, ++i) MakePair(kind, r, bottoms[i], tops[i]);
    }
    Pixel edge_bottom, edge_top;
    MakePair(static_cast<Kind>(r() % kKinds), r, edge_bottom, edge_top);
    // Source on top: the output holds the bottoms; underneath: the output holds the tops.
    ExpectRowMatchesPixels<OverSide::kSourceOnTop>(bottoms, tops, start, n, edge_top, m, "random row");
    ExpectRowMatchesPixels<OverSide::kSourceUnderneath>(tops, bottoms, start, n, edge_bottom, m,
                                                        "random row");
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CompositeRow, RandomRowsMatchThePixelOperator8) {
  CompareRandomRows<PF_Pixel>(81u);
}
TEST(CompositeRow, RandomRowsMatchThePixelOperator16) {
  CompareRandomRows<PF_Pixel16>(161u);
}
TEST(CompositeRow, RandomRowsMatchThePixelOperatorFloat) {
  CompareRandomRows<PF_PixelFloat>(321u);
}

// 8-bit: every pair of alphas, each with colours at the ends and the middle of the range, where a
// quotient taken in floats would first fall one short or one over.
TEST(CompositeRow, EveryAlphaPair8) {
  const A_u_char colours[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
  std::vector<PF_Pixel> bottoms, tops;
  for (int top_alpha = 0; top_alpha < 256; ++top_alpha) {
    for (int bottom_alpha = 0; bottom_alpha < 256; ++bottom_alpha) {
      for (const A_u_char t : colours) {
        for (const A_u_char b : colours) {
          bottoms.push_back({static_cast<A_u_char>(bottom_alpha), b, static_cast<A_u_char>(255 - b), t});
          tops.push_back({static_cast<A_u_char>(top_alpha), t, static_cast<A_u_char>(255 - t), b});
        }
      }
    }
  }
  const int32_t n = static_cast<int32_t>(bottoms.size());
  ExpectRowMatchesPixels<OverSide::kSourceOnTop>(bottoms, tops, 0, n, tops[0], 0, "alpha pairs");
  ExpectRowMatchesPixels<OverSide::kSourceUnderneath>(tops, bottoms, 0, n, bottoms[0], 0, "alpha pairs");
}

// 16-bit: every top alpha against bottom alphas across the range, with colours at full scale and at
// the largest 16-bit value, where the colour sums are largest.
TEST(CompositeRow, TopAlphasAcrossTheRange16) {
  const A_u_short bottom_alphas[] = {1, 2, 255, 256, 16383, 16384, 16385, 32767, 32768};
  const A_u_short colours[] = {0, 1, 32767, 32768, 65535};
  std::vector<PF_Pixel16> bottoms, tops;
  for (uint32_t top_alpha = 0; top_alpha <= 32768; ++top_alpha) {
    for (const A_u_short bottom_alpha : bottom_alphas) {
      const A_u_short c = colours[(top_alpha + bottom_alpha) % 5];
      const A_u_short d = colours[(top_alpha / 5 + bottom_alpha) % 5];
      bottoms.push_back({bottom_alpha, c, d, 65535});
      tops.push_back({static_cast<A_u_short>(top_alpha), d, 65535, c});
    }
  }
  const int32_t n = static_cast<int32_t>(bottoms.size());
  ExpectRowMatchesPixels<OverSide::kSourceOnTop>(bottoms, tops, 0, n, tops[0], 0, "alpha range");
  ExpectRowMatchesPixels<OverSide::kSourceUnderneath>(tops, bottoms, 0, n, bottoms[0], 0, "alpha range");
}

}  // namespace
