// Rows of pixels composited onto the output with the "over" operators, several pixels at a time.
//
// Most pixels of a drawn tile or gap image take one of the operator's early returns: nothing
// underneath or an opaque top gives the top pixel, a transparent top the bottom one. For a pixel
// type with a vector form of its operator (composite_over_lanes.h: 8-bit), 16 bytes of the row are
// tested at once with vectors (GCC vector extensions, plain SSE2 on x86) with the operator's own
// comparisons; the early returns are a bitwise choice between the two pixels, which keeps their
// bits, and the other pixels take the vector form. The pixels after the last whole 16 bytes, and
// every pixel of the other types (16-bit, float, other channel orders), take the operator pixel by
// pixel. Written once over the pixel type.
#pragma once

#include <stdint.h>

#include <type_traits>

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

inline bool AnyLane(LaneMask m) {
  typedef uint64_t HalfLanes __attribute__((vector_size(16)));
  const HalfLanes halves = reinterpret_cast<HalfLanes>(m);
  return (halves[0] | halves[1]) != 0;
}

// The alpha tests of four 8-bit pixels, one mask lane each: alpha is a pixel's first byte, the low
// byte of its lane.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "alpha is the low byte of a pixel's lane");
inline LaneMask Transparent(Lanes v) {
  return (v & 0xFFu) == 0u;
}
inline LaneMask Opaque(Lanes v) {
  return (v & 0xFFu) == 255u;
}

// n pixels of dst composited with src; with kRepeat, src holds 16 bytes of a single repeated pixel
// and every pixel of dst meets it.
template <OverSide side, bool kRepeat, typename Pixel>
void CompositeRun(Pixel* dst, const Pixel* src, int32_t n) {
  static_assert(std::is_same_v<Pixel, PF_Pixel>, "four 8-bit pixels a vector");
  constexpr int32_t kPixelsPerVector = 4;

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
    const LaneMask take_top = Transparent(bottom) | Opaque(top);
    const LaneMask take_bottom = Transparent(top);
    const LaneMask general = ~(take_top | take_bottom);
    Lanes result = over_lanes::Select(take_top, top, bottom);
    if (AnyLane(general)) result = over_lanes::Select(general, OverLanes<Pixel>::Mix(top, bottom), result);
    __builtin_memcpy(to, &result, 16);
  }
  for (; i < n; ++i) CompositePixel<side>(dst[i], kRepeat ? src[0] : src[i]);
}

}  // namespace over_row_detail

// Composites a row of the output: n pixels of dst with the n pixels of src, then the m pixels
// after them with the one pixel edge. Each pixel of dst gets what CompositePixel<side> gives it.
template <OverSide side, typename Pixel>
void CompositeRow(Pixel* dst, const Pixel* src, int32_t n, const Pixel& edge, int32_t m) {
  if constexpr (OverLanes<Pixel>::kHasVectorForm) {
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
