// The general case of the 8-bit "over" operator (the pixels that take neither early return) on four
// pixels at once, with GCC vector extensions (plain SSE2 on x86), giving each such pixel exactly the
// operator's bits. Lanes of pixels that take an early return come out as anything; the caller takes
// those from its inputs. OverLanes<Pixel>::kHasVectorForm says whether a pixel type has such a form.
//
// 16-bit and float have none: vector forms of both, exact to the bit (16-bit with the operator's
// reciprocal in double lanes, float lane by lane with the same roundings), measured no faster than
// the operator pixel by pixel in a whole frame (fxbench gap) and in render_bench's over groups,
// where the early returns alone, as a bitwise choice, were no faster either.
#pragma once

#include <stdint.h>

#include "pf_basic_types.h"

namespace over_lanes {

typedef uint32_t Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));
typedef float FloatLanes __attribute__((vector_size(16)));

// Lane by lane: x where mask is set, otherwise y.
inline Lanes Select(LaneMask mask, Lanes x, Lanes y) {
  const Lanes m = reinterpret_cast<Lanes>(mask);
  return (x & m) | (y & ~m);
}
inline FloatLanes Select(LaneMask mask, FloatLanes x, FloatLanes y) {
  return reinterpret_cast<FloatLanes>(Select(mask, reinterpret_cast<Lanes>(x), reinterpret_cast<Lanes>(y)));
}

// Whole-numbered floats below 2^31 truncated toward zero, as a conversion to an integer does.
inline FloatLanes Truncate(FloatLanes x) {
  return __builtin_convertvector(__builtin_convertvector(x, LaneMask), FloatLanes);
}

}  // namespace over_lanes

template <typename Pixel>
struct OverLanes {
  static constexpr bool kHasVectorForm = false;
};

// 8-bit, four pixels: each channel in a float lane of its own, where every step is exact. The
// weight's product (256 - top alpha) x bottom alpha is a whole number below 2^16, and so its 256th
// part is exact: truncated, it is the shift by 8. The colour sums stay below 2^16. A quotient n / a
// with n < 2^16 and 1 <= a <= 255 is either whole or at least 1 / 255 from the next whole number,
// while the float quotient is within 2^-16 of it (its value is below 256): truncated, it is the
// integer division. Neither clamp of the operator ever acts: w <= ((256 - top alpha) x 255) >> 8 <
// 256 - top alpha makes a <= 255, and each colour sum is at most 255 a.
template <>
struct OverLanes<PF_Pixel> {
  static constexpr bool kHasVectorForm = true;

  static over_lanes::Lanes Mix(over_lanes::Lanes top, over_lanes::Lanes bottom) {
    using namespace over_lanes;
    const auto channel = [](Lanes v, int shift) {
      return __builtin_convertvector(reinterpret_cast<LaneMask>((v >> shift) & 0xFFu), FloatLanes);
    };
    const FloatLanes top_alpha = channel(top, 0);
    const FloatLanes w = Truncate((256.0f - top_alpha) * channel(bottom, 0) * (1.0f / 256.0f));
    const FloatLanes a = top_alpha + w;
    // A pixel of the general case has top alpha >= 1; the others divide by 1, not by 0.
    const FloatLanes divisor = Select(a >= 1.0f, a, FloatLanes{} + 1.0f);
    Lanes result = reinterpret_cast<Lanes>(__builtin_convertvector(a, LaneMask));
    for (int shift = 8; shift < 32; shift += 8) {
      const FloatLanes sum = channel(top, shift) * top_alpha + channel(bottom, shift) * w;
      result |= reinterpret_cast<Lanes>(__builtin_convertvector(sum / divisor, LaneMask)) << shift;
    }
    return result;
  }
};
