/*
 * Maps each of the three pixel depths to its interface pixel format and to its bits per channel,
 * and maps both back. The reverse maps return nothing for any value outside the three, so callers
 * can reject an unknown format or bit count.
 */
#include "host/pixel_depth.h"

namespace host {

PF_PixelFormat pixel_format_of(PixelDepth depth) noexcept {
  switch (depth) {
    case PixelDepth::k8Bit:
      return PF_PixelFormat_ARGB32;
    case PixelDepth::k16Bit:
      return PF_PixelFormat_ARGB64;
    case PixelDepth::kFloat:
      return PF_PixelFormat_ARGB128;
  }
  // Reached only for a value outside the three enumerators, such as one cast from an integer.
  return PF_PixelFormat_INVALID;
}

std::optional<PixelDepth> depth_of_pixel_format(PF_PixelFormat format) noexcept {
  switch (format) {
    case PF_PixelFormat_ARGB32:
      return PixelDepth::k8Bit;
    case PF_PixelFormat_ARGB64:
      return PixelDepth::k16Bit;
    case PF_PixelFormat_ARGB128:
      return PixelDepth::kFloat;
    default:
      return std::nullopt;
  }
}

int bits_per_channel(PixelDepth depth) noexcept {
  switch (depth) {
    case PixelDepth::k8Bit:
      return 8;
    case PixelDepth::k16Bit:
      return 16;
    case PixelDepth::kFloat:
      return 32;
  }
  // A depth outside the three gives 0, which depth_from_bits turns back into nothing.
  return 0;
}

std::optional<PixelDepth> depth_from_bits(int bits) noexcept {
  switch (bits) {
    case 8:
      return PixelDepth::k8Bit;
    case 16:
      return PixelDepth::k16Bit;
    case 32:
      return PixelDepth::kFloat;
    default:
      return std::nullopt;
  }
}

}  // namespace host
