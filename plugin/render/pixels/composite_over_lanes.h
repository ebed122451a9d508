// The general case of the 8-bit and 16-bit "over" operators (the pixels that take neither early
// return) on 16 bytes of pixels at once, with GCC vector extensions (plain SSE2 on x86), giving each
// such pixel exactly the operator's bits. Lanes of pixels that take an early return come out as
// anything; the caller takes those from its inputs. OverLanes<Pixel>::kMixes says whether a pixel
// type has such a form. Float has none: drawn pixel by pixel its rows already run at the speed of
// memory, and a vector form measured slower (render_bench's over groups).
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

// OverLanes<Pixel>::Mix(top, bottom) is exact for the pixels whose lanes Handles(top, bottom) sets.
template <typename Pixel>
struct OverLanes {
  static constexpr bool kMixes = false;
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
  static constexpr bool kMixes = true;

  static over_lanes::LaneMask Handles(over_lanes::Lanes, over_lanes::Lanes) {
    return over_lanes::LaneMask{} - 1;
  }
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

// 16-bit, two pixels, each channel in a lane of its own: for alphas up to full scale (others go to
// the operator). Then w <= 32768 - top alpha, so a <= 32768 and the alpha clamp never acts, and each
// colour sum, at most 65535 a, stays below 2^31: the unsigned arithmetic never wraps, and the sum is
// exact in double. The quotient is the operator's: the same reciprocal, product and 2^-17 in
// double, truncated; one above full scale is clamped as the operator does.
template <>
struct OverLanes<PF_Pixel16> {
  static constexpr bool kMixes = true;

  static over_lanes::LaneMask Handles(over_lanes::Lanes top, over_lanes::Lanes bottom) {
    using namespace over_lanes;
    const LaneMask alphas = (reinterpret_cast<LaneMask>(top & 0xFFFFu) <= 32768) &
                            (reinterpret_cast<LaneMask>(bottom & 0xFFFFu) <= 32768);
    return __builtin_shufflevector(alphas, alphas, 0, 0, 2, 2);
  }
  static over_lanes::Lanes Mix(over_lanes::Lanes top, over_lanes::Lanes bottom) {
    using namespace over_lanes;
    typedef double TwoDoubles __attribute__((vector_size(16)));
    typedef double FourDoubles __attribute__((vector_size(32)));
    // Lanes 0, 2 and 1, 3 in double: one channel of the first pixel and of the second.
    struct Pairs {
      TwoDoubles even, odd;
    };
    const auto split = [](Lanes v) {
      const FourDoubles d = __builtin_convertvector(reinterpret_cast<LaneMask>(v), FourDoubles);
      return Pairs{__builtin_shufflevector(d, d, 0, 2), __builtin_shufflevector(d, d, 1, 3)};
    };
    // Lanes of (alpha, green) and of (red, blue), for the first pixel then the second.
    const Lanes top_low = top & 0xFFFFu, bottom_low = bottom & 0xFFFFu;
    const Lanes w = ((32768u - top_low) * bottom_low) >> 15;  // in the alpha lanes
    const Lanes a = top_low + w;
    const Pairs top_alpha_green = split(top_low), top_red_blue = split(top >> 16);
    const Pairs bottom_alpha_green = split(bottom_low), bottom_red_blue = split(bottom >> 16);
    const TwoDoubles top_alpha = top_alpha_green.even;
    const TwoDoubles weight = split(w).even;
    // A pixel of the general case has top alpha >= 1; the others take the reciprocal of 1, not of 0.
    const TwoDoubles reciprocal = 1.0 / split(Select(a == 0u, Lanes{} + 1u, a)).even;
    // The colour sums are exact in double; then the operator's Quotient16, step by step.
    const auto quotient = [&](TwoDoubles t, TwoDoubles b) {
      return (t * top_alpha + b * weight) * reciprocal + 0x1p-17;
    };
    const TwoDoubles red = quotient(top_red_blue.even, bottom_red_blue.even);
    const TwoDoubles green = quotient(top_alpha_green.odd, bottom_alpha_green.odd);
    const TwoDoubles blue = quotient(top_red_blue.odd, bottom_red_blue.odd);
    const auto whole = [](TwoDoubles first, TwoDoubles second) {
      const Lanes v = reinterpret_cast<Lanes>(
          __builtin_convertvector(__builtin_shufflevector(first, second, 0, 2, 1, 3), LaneMask));
      return Select(v > 32768u, Lanes{} + 32768u, v);  // alphas are at most 32768 already
    };
    return whole(split(a).even, green) | (whole(red, blue) << 16);
  }
};
