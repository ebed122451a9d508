// The general case of the "over" operators (the pixels that take neither early return) on 16 bytes
// of pixels at once, with GCC vector extensions (plain SSE2 on x86), giving each such pixel exactly
// the operator's bits. Lanes of pixels that take an early return come out as anything; the caller
// takes those from its inputs. OverLanes<Pixel>::kMixes says whether a depth has such a form.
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

// Lane by lane, the whole quotient n / d of non-negative lanes below 2^31 with 1 <= d <= 32768: the
// double quotient is within 2^-22 of n / d, which is either whole or at least 1 / d >= 2^-15 from
// the next whole number, so truncating it gives the integer division.
inline LaneMask WholeQuotient(LaneMask n, LaneMask d) {
  typedef double FourDoubles __attribute__((vector_size(32)));
  return __builtin_convertvector(
      __builtin_convertvector(n, FourDoubles) / __builtin_convertvector(d, FourDoubles), LaneMask);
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

// A depth whose vector form holds for every pixel.
struct OverLanesOfEveryPixel {
  static constexpr bool kMixes = true;

  static over_lanes::LaneMask Handles(over_lanes::Lanes, over_lanes::Lanes) {
    return over_lanes::LaneMask{} - 1;
  }
};

// 8-bit, four pixels: each channel in a float lane of its own, where every step is exact. The
// weight's product (256 - top alpha) x bottom alpha is a whole number below 2^16, and so its 256th
// part is exact: truncated, it is the shift by 8. The colour sums stay below 2^17. A quotient n / a
// with n < 2^17 and 1 <= a <= 255 is either whole or at least 1 / 255 from the next whole number,
// while the float quotient is within 2^-16 of it (its value is below 256): truncated, it is the
// integer division. Neither clamp of the operator ever acts: w <= ((256 - top alpha) x 255) >> 8 <
// 256 - top alpha makes a <= 255, and each colour sum is at most 255 a.
template <>
struct OverLanes<PF_Pixel> : OverLanesOfEveryPixel {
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

// 16-bit, two pixels, each as four 32-bit lanes alpha, red, green, blue: for alphas up to full scale
// (others go to the operator). Then w <= 32768 - top alpha, so a <= 32768 and the alpha clamp never
// acts, and each colour sum, at most 65535 a, stays below 2^31: the unsigned arithmetic never wraps,
// and the quotient is WholeQuotient's. A quotient above full scale is clamped as the operator does.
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
    const Lanes top_low = top & 0xFFFFu, top_high = top >> 16;
    const Lanes bottom_low = bottom & 0xFFFFu, bottom_high = bottom >> 16;
    const auto mix = [](Lanes t, Lanes b) {
      const Lanes top_alpha = __builtin_shufflevector(t, t, 0, 0, 0, 0);
      const Lanes w = ((32768u - top_alpha) * __builtin_shufflevector(b, b, 0, 0, 0, 0)) >> 15;
      const Lanes a = top_alpha + w;
      // A pixel of the general case has top alpha >= 1; the others divide by 1, not by 0.
      const LaneMask divisor = reinterpret_cast<LaneMask>(Select(a == 0u, Lanes{} + 1u, a));
      const Lanes quotient =
          reinterpret_cast<Lanes>(WholeQuotient(reinterpret_cast<LaneMask>(t * top_alpha + b * w), divisor));
      const Lanes colour = Select(quotient > 32768u, Lanes{} + 32768u, quotient);
      return Select(LaneMask{-1, 0, 0, 0}, a, colour);
    };
    const Lanes first = mix(__builtin_shufflevector(top_low, top_high, 0, 4, 1, 5),
                            __builtin_shufflevector(bottom_low, bottom_high, 0, 4, 1, 5));
    const Lanes second = mix(__builtin_shufflevector(top_low, top_high, 2, 6, 3, 7),
                             __builtin_shufflevector(bottom_low, bottom_high, 2, 6, 3, 7));
    return __builtin_shufflevector(first, second, 0, 2, 4, 6) |
           (__builtin_shufflevector(first, second, 1, 3, 5, 7) << 16);
  }
};

// Float, one pixel: the operator's steps lane by lane, each rounded as the scalar code rounds it, so
// -0.0, infinities and over-range values come out alike. A NaN result is a NaN here as there; where
// a step meets two NaNs, which one it passes on depends on the order in which the compiler puts the
// instruction's operands, which differs between the places the scalar operator is inlined too.
template <>
struct OverLanes<PF_PixelFloat> : OverLanesOfEveryPixel {
  static over_lanes::Lanes Mix(over_lanes::Lanes top_lanes, over_lanes::Lanes bottom_lanes) {
    using namespace over_lanes;
    const FloatLanes top = reinterpret_cast<FloatLanes>(top_lanes);
    const FloatLanes bottom = reinterpret_cast<FloatLanes>(bottom_lanes);
    const FloatLanes top_alpha = __builtin_shufflevector(top, top, 0, 0, 0, 0);
#if ZELKRA_VARIANT_32BIT
    // The weight and each colour sum formed in double precision, rounded to float once.
    const float w_once =
        static_cast<float>((1.0 - static_cast<double>(top[0])) * static_cast<double>(bottom[0]));
    const FloatLanes w = FloatLanes{} + w_once;
    const auto sum_of = [&](int lane) {
      return static_cast<float>(static_cast<double>(top[lane]) * static_cast<double>(top[0]) +
                                static_cast<double>(bottom[lane]) * static_cast<double>(w_once));
    };
    const FloatLanes sum = {sum_of(0), sum_of(1), sum_of(2), sum_of(3)};
#else
    const FloatLanes bottom_alpha = __builtin_shufflevector(bottom, bottom, 0, 0, 0, 0);
    const FloatLanes w = (1.0f - top_alpha) * bottom_alpha;
    const FloatLanes top_part = top * top_alpha;
    const FloatLanes bottom_part = bottom * w;
    const FloatLanes sum = top_part + bottom_part;
#endif
    FloatLanes a = top_alpha + w;
    a = Select(a > 1.0f, FloatLanes{} + 1.0f, a);
    const LaneMask none = a <= 0.0f;  // the all-zero pixel; divided by 1, not by 0 or less
    const FloatLanes quotient = sum / Select(none, FloatLanes{} + 1.0f, a);
    const LaneMask alpha_lane = {-1, 0, 0, 0};
    return reinterpret_cast<Lanes>(Select(none, FloatLanes{}, Select(alpha_lane, a, quotient)));
  }
};
