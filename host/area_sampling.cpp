#include "host/area_sampling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/channel.h"
#include "host/world_buffer.h"

namespace host {
namespace {

constexpr std::int64_t kOne = PF_Fixed_ONE;
constexpr std::int64_t kHalf = PF_Fixed_ONE / 2;

// One axis of the sampling box. Positions are in 1/65536 pixel, shifted by half a pixel so that
// pixel i spans [i * kOne, (i + 1) * kOne]; the box spans [low, high] in the same units.
struct Axis {
  bool point;          // zero radius: the one pixel under the point, weight 1
  std::int64_t low;    // box start (not used for a point)
  std::int64_t high;   // box end (not used for a point)
  std::int64_t first;  // first pixel touched within the world
  std::int64_t last;   // last pixel touched within the world; last < first when none
  double extent;       // box size in pixels (1 for a point)

  // The part of pixel i that the box covers, in pixels.
  double coverage(std::int64_t i) const {
    if (point) return 1.0;
    const std::int64_t covered = std::min(high, (i + 1) * kOne) - std::max(low, i * kOne);
    return static_cast<double>(covered) / kOne;
  }
};

// C++20 shifts of negative values are arithmetic, so >> divides rounding towards minus infinity.
std::int64_t floor_to_pixel(std::int64_t position) {
  return position >> 16;
}

Axis make_axis(PF_Fixed centre, PF_Fixed radius, A_long size) {
  Axis axis{};
  const std::int64_t shifted = std::int64_t{centre} + kHalf;
  if (radius == 0) {
    axis.point = true;
    axis.first = axis.last = floor_to_pixel(shifted);
    axis.extent = 1.0;
  } else {
    axis.low = shifted - radius;
    axis.high = shifted + radius;
    axis.first = floor_to_pixel(axis.low);
    axis.last = floor_to_pixel(axis.high + kOne - 1) - 1;  // the pixel that contains high
    axis.extent = 2.0 * radius / kOne;
  }
  axis.first = std::max<std::int64_t>(axis.first, 0);
  axis.last = std::min<std::int64_t>(axis.last, std::int64_t{size} - 1);
  return axis;
}

template <typename Pixel>
auto to_channel(double value) {
  return round_to_channel<decltype(Pixel::alpha)>(value);
}

template <typename Pixel>
PF_Err sample(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, Pixel* dst) {
  if (dst == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *dst = Pixel{};
  if (params == nullptr || params->src == nullptr || params->x_radius < 0 || params->y_radius < 0) {
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  const PF_EffectWorld& src = *params->src;
  if (find_depth(src) != std::optional<PixelDepth>(PixelTraits<Pixel>::kDepth))
    return PF_Err_BAD_CALLBACK_PARAM;

  const Axis across = make_axis(x, params->x_radius, src.width);
  const Axis down = make_axis(y, params->y_radius, src.height);
  if (across.first > across.last || down.first > down.last) return PF_Err_NONE;  // all outside

  // Sums of weight * alpha and weight * alpha * colour, row by row (the weights are separable).
  double alpha = 0, red = 0, green = 0, blue = 0;
  const auto* base = reinterpret_cast<const std::byte*>(src.data);
  for (std::int64_t j = down.first; j <= down.last; ++j) {
    const auto* row = reinterpret_cast<const Pixel*>(base + static_cast<std::ptrdiff_t>(j) * src.rowbytes);
    double row_alpha = 0, row_red = 0, row_green = 0, row_blue = 0;
    for (std::int64_t i = across.first; i <= across.last; ++i) {
      const Pixel& p = row[i];
      const double weighted_alpha = across.coverage(i) * p.alpha;
      row_alpha += weighted_alpha;
      row_red += weighted_alpha * p.red;
      row_green += weighted_alpha * p.green;
      row_blue += weighted_alpha * p.blue;
    }
    const double weight = down.coverage(j);
    alpha += weight * row_alpha;
    red += weight * row_red;
    green += weight * row_green;
    blue += weight * row_blue;
  }
  if (alpha == 0) return PF_Err_NONE;

  Pixel out{};
  out.alpha = to_channel<Pixel>(alpha / (across.extent * down.extent));
  if (out.alpha != 0) {  // an 8/16-bit alpha that rounds to zero takes no colour either
    out.red = to_channel<Pixel>(red / alpha);
    out.green = to_channel<Pixel>(green / alpha);
    out.blue = to_channel<Pixel>(blue / alpha);
  }
  *dst = out;
  return PF_Err_NONE;
}

}  // namespace

PF_Err area_sample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst) {
  return sample(x, y, params, dst);
}

PF_Err area_sample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst) {
  return sample(x, y, params, dst);
}

PF_Err area_sample_float(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst) {
  return sample(x, y, params, dst);
}

}  // namespace host
