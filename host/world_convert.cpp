#include "host/world_convert.h"

#include <algorithm>

#include "sampling/channel.h"

namespace host {
namespace {

template <typename To, typename From>
To convert_pixel(const From& p) {
  using T = decltype(To::alpha);
  return To{sampling::convert_channel<T>(p.alpha), sampling::convert_channel<T>(p.red),
            sampling::convert_channel<T>(p.green), sampling::convert_channel<T>(p.blue)};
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
