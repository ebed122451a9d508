// Rows of pixels composited onto the output with the "over" operators, 16 bytes of pixels at a time.
//
// Most pixels of a drawn tile or gap image take one of the operator's early returns: nothing
// underneath or an opaque top gives the top pixel, a transparent top the bottom one. Each 16 bytes
// of the row are tested at once with vectors (GCC vector extensions, plain SSE2 on x86), with the
// operator's own comparisons, and the early returns are a bitwise choice between the two pixels,
// which keeps their bits. Pixels of the general case take the vector form of the operator
// (composite_over_lanes.h) where it holds, otherwise the operator pixel by pixel, as do the pixels
// after the last whole 16 bytes.
//
// Written once over the pixel type: pixel types with a vector form (8-bit and 16-bit, four integer
// channels, alpha first) take this way; the others (float, other channel orders) are drawn with
// their operator CompositeOver(bottom, top) pixel by pixel.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>
#include <utility>

#include "pf_basic_types.h"
#include "render/pixels/composite_over.h"
#include "render/pixels/composite_over_lanes.h"

// Which operand of the operator the drawn (source) pixels are; the output pixel is the other one.
enum class OverSide { kSourceOnTop, kSourceUnderneath };

// One pixel: dst becomes src laid over it, or dst laid over src.
template <OverSide side, typename Pixel>
inline void CompositePixel(Pixel& dst, const Pixel& src) {
  dst = side == OverSide::kSourceOnTop ? CompositeOver(dst, src) : CompositeOver(src, dst);
}

namespace over_row_detail {

using over_lanes::LaneMask;
using over_lanes::Lanes;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "channel positions within a lane assume little-endian");

inline bool AnyLane(LaneMask m) {
  typedef uint64_t HalfLanes __attribute__((vector_size(16)));
  const HalfLanes halves = reinterpret_cast<HalfLanes>(m);
  return (halves[0] | halves[1]) != 0;
}

// The full-scale alpha of a channel type.
constexpr A_u_char FullAlpha(A_u_char) {
  return 255;
}
constexpr A_u_short FullAlpha(A_u_short) {
  return 32768;
}

// The alpha tests of 16 bytes of pixels, one mask lane per 32-bit lane, all lanes of a pixel
// alike: the test is made in the pixel's first lane, which holds its alpha, and spread over it.
template <typename Pixel>
struct AlphaTests {
  using Channel = std::remove_cv_t<decltype(Pixel::alpha)>;
  static constexpr int kLanesPerPixel = static_cast<int>(sizeof(Pixel) / 4);
  static_assert(offsetof(Pixel, alpha) == 0 && sizeof(Pixel) == 4 * sizeof(Channel) &&
                    16 % sizeof(Pixel) == 0,
                "four integer channels a pixel, alpha first");

  template <int... kLane>
  static LaneMask Spread(LaneMask m, std::integer_sequence<int, kLane...>) {
    return __builtin_shufflevector(m, m, (kLane - kLane % kLanesPerPixel)...);
  }
  static LaneMask Spread(LaneMask m) {
    if constexpr (kLanesPerPixel == 1) {
      return m;
    } else {
      return Spread(m, std::make_integer_sequence<int, 4>{});
    }
  }

  static LaneMask Equal(Lanes v, Channel alpha) {
    constexpr uint32_t kMask = (uint32_t{1} << (8 * sizeof(Channel))) - 1;
    return Spread((v & kMask) == static_cast<uint32_t>(alpha));
  }
  static LaneMask Transparent(Lanes v) { return Equal(v, Channel{0}); }
  static LaneMask Opaque(Lanes v) { return Equal(v, FullAlpha(Channel{})); }
};

// n pixels of dst composited with src; with kRepeat, src holds 16 bytes of a single repeated pixel
// and every pixel of dst meets it.
template <OverSide side, bool kRepeat, typename Pixel>
void CompositeRun(Pixel* dst, const Pixel* src, int32_t n) {
  using Tests = AlphaTests<Pixel>;
  constexpr int32_t kPixelsPerVector = static_cast<int32_t>(16 / sizeof(Pixel));

  int32_t i = 0;
  for (; i + kPixelsPerVector <= n; i += kPixelsPerVector) {
    Pixel* to = dst + i;
    const Pixel* from = kRepeat ? src : src + i;
    Lanes source, output;
    __builtin_memcpy(&source, from, 16);
    __builtin_memcpy(&output, to, 16);
    const Lanes top = side == OverSide::kSourceOnTop ? source : output;
    const Lanes bottom = side == OverSide::kSourceOnTop ? output : source;
    // The operator's first test, then its second where the first fails; the rest is its general case.
    const LaneMask take_top = Tests::Transparent(bottom) | Tests::Opaque(top);
    const LaneMask take_bottom = Tests::Transparent(top);
    const LaneMask general = ~(take_top | take_bottom);
    Lanes result = over_lanes::Select(take_top, top, bottom);
    if (AnyLane(general)) {
      if (AnyLane(general & ~OverLanes<Pixel>::Handles(top, bottom))) {
        for (int32_t j = 0; j < kPixelsPerVector; ++j) CompositePixel<side>(to[j], from[j]);
        continue;
      }
      result = over_lanes::Select(general, OverLanes<Pixel>::Mix(top, bottom), result);
    }
    __builtin_memcpy(to, &result, 16);
  }
  for (; i < n; ++i) CompositePixel<side>(dst[i], kRepeat ? src[0] : src[i]);
}

}  // namespace over_row_detail

// Composites a row of the output: n pixels of dst with the n pixels of src, then the m pixels
// after them with the one pixel edge. Each pixel of dst gets what CompositePixel<side> gives it.
template <OverSide side, typename Pixel>
void CompositeRow(Pixel* dst, const Pixel* src, int32_t n, const Pixel& edge, int32_t m) {
  if constexpr (OverLanes<Pixel>::kMixes) {
    over_row_detail::CompositeRun<side, false>(dst, src, n);
    if (m <= 0) return;
    Pixel repeated[16 / sizeof(Pixel)];
    for (Pixel& p : repeated) p = edge;
    over_row_detail::CompositeRun<side, true>(dst + n, repeated, m);
  } else {
    for (int32_t i = 0; i < n; ++i) CompositePixel<side>(dst[i], src[i]);
    for (int32_t i = n; i < n + m; ++i) CompositePixel<side>(dst[i], edge);
  }
}
