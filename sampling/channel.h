// Channel values of the three depths and the one conversion between them, used by area sampling,
// the host's world conversion and fxhost's images alike.
//
// Full scales: 255 for 8-bit (std::uint8_t), 32768 for 16-bit (std::uint16_t), 1.0 for float.
//   - integer to integer: round to nearest of v * to / from, halves up, in exact integer arithmetic;
//     a 16-bit value above 32768 counts as 32768;
//   - integer to float: the float nearest v / full scale (a 16-bit value above 32768 gives more
//     than 1);
//   - float to integer: round to nearest of v * full scale, halves up, held to [0, full scale]; NaN
//     gives 0, infinities the nearer end. The product is exact in double (a float has 24 significant
//     bits, 255 needs 8), so a value just below a halfway point never rounds up: 0.503921568f times
//     255 is 128.49999994 and gives 128, where a product rounded to float (128.5) would give 129;
//   - float to float: unchanged (NaN and values outside [0, 1] included).
// Every 8-bit and 16-bit value survives a trip through float, and every 8-bit value one through
// 16-bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace sampling {

template <typename Channel>
inline constexpr double kChannelFullScale = 1.0;
template <>
inline constexpr double kChannelFullScale<std::uint8_t> = 255.0;
template <>
inline constexpr double kChannelFullScale<std::uint16_t> = 32768.0;

// A value in channel units (e.g. an average of 8-bit values) as a channel: integers round to
// nearest, halves up, held to [0, full scale], NaN gives 0; floats take the value as it is.
template <typename Channel>
Channel round_to_channel(double scaled) noexcept {
  if constexpr (std::is_floating_point_v<Channel>) {
    return static_cast<Channel>(scaled);
  } else {
    // Held first, then rounded (the same as rounding first, the full scale being whole), so the
    // value fits an integer: its whole part by truncation, plus one from a fraction of a half or
    // more. x - trunc(x) is exact in double, so this is std::round without the library call, which
    // a per-pixel caller (area sampling) would otherwise pay for every channel. Negative, zero and
    // NaN are held to 0 by a select, not a branch: area sampling's values fall on both sides.
    const double held = scaled > 0.0 ? std::min(scaled, kChannelFullScale<Channel>) : 0.0;
    const auto whole = static_cast<std::uint32_t>(held);
    return static_cast<Channel>(whole + (held - static_cast<double>(whole) >= 0.5 ? 1u : 0u));
  }
}

// `value` of one depth's channel type as another's (see above).
template <typename To, typename From>
To convert_channel(From value) noexcept {
  static_assert(std::is_same_v<From, std::uint8_t> || std::is_same_v<From, std::uint16_t> ||
                std::is_same_v<From, float>);
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_floating_point_v<From>) {
    return round_to_channel<To>(static_cast<double>(value) * kChannelFullScale<To>);
  } else if constexpr (std::is_floating_point_v<To>) {
    return static_cast<To>(value / kChannelFullScale<From>);
  } else {
    constexpr auto from = static_cast<std::uint32_t>(kChannelFullScale<From>);
    constexpr auto to = static_cast<std::uint32_t>(kChannelFullScale<To>);
    const std::uint32_t v = std::min<std::uint32_t>(value, from);
    return static_cast<To>((2 * v * to + from) / (2 * from));
  }
}

}  // namespace sampling
