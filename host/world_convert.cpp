#include "host/world_convert.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// A channel of a pixel type, as a fraction of full scale, and back.
template <typename Pixel>
double unit(decltype(Pixel::alpha) c) {
  return static_cast<double>(c) / PixelTraits<Pixel>::kFullScale;
}

template <typename Pixel>
decltype(Pixel::alpha) from_unit(double u) {
  if constexpr (PixelTraits<Pixel>::kDepth == PixelDepth::kFloat) {
    return static_cast<float>(u);
  } else {
    if (!(u > 0.0)) return 0;  // negative, zero or NaN
    const double scaled =
        std::min(std::round(u * PixelTraits<Pixel>::kFullScale), PixelTraits<Pixel>::kFullScale);
    return static_cast<decltype(Pixel::alpha)>(scaled);
  }
}

template <typename To, typename From>
To convert_pixel(const From& p) {
  if constexpr (std::is_same_v<To, From>) {
    return p;
  } else if constexpr (std::is_same_v<From, PF_Pixel> && std::is_same_v<To, PF_Pixel16>) {
    return to_pixel16(p);
  } else if constexpr (std::is_same_v<From, PF_Pixel> && std::is_same_v<To, PF_PixelFloat>) {
    return to_pixel_float(p);
  } else {
    return To{from_unit<To>(unit<From>(p.alpha)), from_unit<To>(unit<From>(p.red)),
              from_unit<To>(unit<From>(p.green)), from_unit<To>(unit<From>(p.blue))};
  }
}

template <typename To, typename From>
void convert_rows(const WorldBuffer& src, WorldBuffer& dst) {
  for (A_long y = 0; y < src.height(); ++y) {
    const auto from = src.row<From>(y);
    const auto to = dst.row<To>(y);
    std::transform(from.begin(), from.end(), to.begin(), convert_pixel<To, From>);
  }
}

template <typename To>
void convert_from(const WorldBuffer& src, WorldBuffer& dst) {
  switch (src.depth()) {
    case PixelDepth::k8Bit:
      return convert_rows<To, PF_Pixel>(src, dst);
    case PixelDepth::k16Bit:
      return convert_rows<To, PF_Pixel16>(src, dst);
    case PixelDepth::kFloat:
      return convert_rows<To, PF_PixelFloat>(src, dst);
  }
}

}  // namespace

WorldBuffer convert_world(const WorldBuffer& src, PixelDepth depth) {
  WorldBuffer dst(src.width(), src.height(), depth);
  if (src.width() == 0 || src.height() == 0) return dst;
  switch (depth) {
    case PixelDepth::k8Bit:
      convert_from<PF_Pixel>(src, dst);
      break;
    case PixelDepth::k16Bit:
      convert_from<PF_Pixel16>(src, dst);
      break;
    case PixelDepth::kFloat:
      convert_from<PF_PixelFloat>(src, dst);
      break;
  }
  return dst;
}

}  // namespace host
