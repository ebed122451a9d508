// The three pixel depths the host renders in, and what each means in memory and on the interface.
#pragma once

#include <cstddef>
#include <optional>

#include "pf_host_interface.h"

namespace host {

enum class PixelDepth { k8Bit, k16Bit, kFloat };

// What the host needs to know about each pixel record.
template <typename Pixel>
struct PixelTraits;
template <>
struct PixelTraits<PF_Pixel> {
  static constexpr PixelDepth kDepth = PixelDepth::k8Bit;
  static constexpr double kFullScale = PF_MAX_CHAN8;
};
template <>
struct PixelTraits<PF_Pixel16> {
  static constexpr PixelDepth kDepth = PixelDepth::k16Bit;
  static constexpr double kFullScale = PF_MAX_CHAN16;
};
template <>
struct PixelTraits<PF_PixelFloat> {
  static constexpr PixelDepth kDepth = PixelDepth::kFloat;
  static constexpr double kFullScale = 1.0;
};

// Calls `visitor.template operator()<Pixel>()` with the pixel record of `depth` (PF_Pixel,
// PF_Pixel16 or PF_PixelFloat) and returns what it returns: the one switch on depth that code
// written once over the pixel type is entered through, e.g.
//   visit_depth(depth, [&]<typename Pixel>() { copy_rows<Pixel>(...); });
template <typename Visitor>
constexpr decltype(auto) visit_depth(PixelDepth depth, Visitor&& visitor) {
  switch (depth) {
    case PixelDepth::k8Bit:
      return visitor.template operator()<PF_Pixel>();
    case PixelDepth::k16Bit:
      return visitor.template operator()<PF_Pixel16>();
    case PixelDepth::kFloat:
      break;
  }
  return visitor.template operator()<PF_PixelFloat>();
}

// 4, 8 or 16.
constexpr std::size_t bytes_per_pixel(PixelDepth depth) noexcept {
  return visit_depth(depth, []<typename Pixel>() { return sizeof(Pixel); });
}
// Bits per channel: 8, 16 or 32 (how a user names the depth).
int bits_per_channel(PixelDepth depth) noexcept;
// The depth of 8, 16 or 32 bits per channel; nothing for any other number.
std::optional<PixelDepth> depth_from_bits(int bits) noexcept;
// PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64 or PF_PixelFormat_ARGB128.
PF_PixelFormat pixel_format_of(PixelDepth depth) noexcept;
// The depth of one of the three formats; nothing for any other value.
std::optional<PixelDepth> depth_of_pixel_format(PF_PixelFormat format) noexcept;

}  // namespace host
