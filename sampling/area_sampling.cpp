#include "sampling/area_sampling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sampling/channel.h"

namespace sampling {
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

// The sums of weight * alpha and weight * alpha * colour over the box, and the result from them.
struct Sums {
  double alpha = 0, red = 0, green = 0, blue = 0;
};

template <typename Pixel>
Pixel ResultOf(const Sums& sums, const Axis& across, const Axis& down) {
  if (sums.alpha == 0) return Pixel{};
  Pixel out{};
  out.alpha = to_channel<Pixel>(sums.alpha / (across.extent * down.extent));
  if (out.alpha != 0) {  // an 8/16-bit alpha that rounds to zero takes no colour either
    out.red = to_channel<Pixel>(sums.red / sums.alpha);
    out.green = to_channel<Pixel>(sums.green / sums.alpha);
    out.blue = to_channel<Pixel>(sums.blue / sums.alpha);
  }
  return out;
}

const std::byte* RowOf(const SourceView& src, std::int64_t j) {
  return static_cast<const std::byte*>(src.data) + static_cast<std::ptrdiff_t>(j) * src.rowbytes;
}

// The rule as written: every pixel of the box weighed by its coverage, row by row (the weights are
// separable). The reference the fast path below is tested against.
template <typename Pixel>
Sums PlainSums(const SourceView& src, const Axis& across, const Axis& down) {
  Sums sums;
  for (std::int64_t j = down.first; j <= down.last; ++j) {
    const auto* row = reinterpret_cast<const Pixel*>(RowOf(src, j));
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
    sums.alpha += weight * row_alpha;
    sums.red += weight * row_red;
    sums.green += weight * row_green;
    sums.blue += weight * row_blue;
  }
  return sums;
}

// The same operations in the same order, without the per-pixel coverage: only the first and last
// column of a box can be partly covered, every column between is covered whole, and its coverage
// is exactly 1.0, so multiplying by it changes nothing. The sums are bit for bit the plain ones.
template <typename Pixel>
Sums FastSums(const SourceView& src, const Axis& across, const Axis& down) {
  Sums sums;
  const std::int64_t first = across.first, last = across.last;
  const double first_coverage = across.coverage(first);
  const double last_coverage = across.coverage(last);
  for (std::int64_t j = down.first; j <= down.last; ++j) {
    const auto* row = reinterpret_cast<const Pixel*>(RowOf(src, j));
    const Pixel& p0 = row[first];
    const double a0 = first_coverage * p0.alpha;
    // 0 + v as in the plain sums: a first term of -0 starts them at +0 there too.
    double row_alpha = 0.0 + a0, row_red = 0.0 + a0 * p0.red, row_green = 0.0 + a0 * p0.green,
           row_blue = 0.0 + a0 * p0.blue;
    for (std::int64_t i = first + 1; i < last; ++i) {
      const Pixel& p = row[i];
      const double a = p.alpha;
      row_alpha += a;
      row_red += a * p.red;
      row_green += a * p.green;
      row_blue += a * p.blue;
    }
    if (last > first) {
      const Pixel& p = row[last];
      const double a = last_coverage * p.alpha;
      row_alpha += a;
      row_red += a * p.red;
      row_green += a * p.green;
      row_blue += a * p.blue;
    }
    const double weight = down.coverage(j);
    sums.alpha += weight * row_alpha;
    sums.red += weight * row_red;
    sums.green += weight * row_green;
    sums.blue += weight * row_blue;
  }
  return sums;
}

template <typename Pixel, Sums (*kSums)(const SourceView&, const Axis&, const Axis&)>
Pixel Sample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  const Axis across = make_axis(x, x_radius, src.width);
  const Axis down = make_axis(y, y_radius, src.height);
  if (across.first > across.last || down.first > down.last) return Pixel{};  // all outside
  return ResultOf<Pixel>(kSums(src, across, down), across, down);
}

}  // namespace

template <typename Pixel>
Pixel AreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  return Sample<Pixel, FastSums<Pixel>>(src, x, y, x_radius, y_radius);
}

template <typename Pixel>
Pixel PlainAreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  return Sample<Pixel, PlainSums<Pixel>>(src, x, y, x_radius, y_radius);
}

#define SAMPLING_INSTANTIATE(Pixel)                                                            \
  template Pixel AreaSample<Pixel>(const SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed); \
  template Pixel PlainAreaSample<Pixel>(const SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed);
SAMPLING_INSTANTIATE(PF_Pixel)
SAMPLING_INSTANTIATE(PF_Pixel16)
SAMPLING_INSTANTIATE(PF_PixelFloat)
#undef SAMPLING_INSTANTIATE

}  // namespace sampling
