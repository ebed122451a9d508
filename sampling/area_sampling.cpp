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

  // The part of pixel i that the box covers, in 1/65536 pixel (a whole pixel for a point).
  std::int64_t covered(std::int64_t i) const {
    if (point) return kOne;
    return std::min(high, (i + 1) * kOne) - std::max(low, i * kOne);
  }
  // The same in pixels: exact, as a whole number over a power of two.
  double coverage(std::int64_t i) const { return static_cast<double>(covered(i)) / kOne; }
};

// C++20 shifts of negative values are arithmetic, so >> divides rounding towards minus infinity.
std::int64_t floor_to_pixel(std::int64_t position) {
  return position >> 16;
}

[[gnu::always_inline]] inline Axis make_axis(PF_Fixed centre, PF_Fixed radius, A_long size) {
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

// The plain rule: the sums of weight * alpha and weight * alpha * colour over the box, and the
// result from them.
struct Sums {
  double alpha = 0, red = 0, green = 0, blue = 0;
};

const std::byte* RowOf(const SourceView& src, std::int64_t j) {
  return static_cast<const std::byte*>(src.data) + static_cast<std::ptrdiff_t>(j) * src.rowbytes;
}

// Every pixel of the box weighed by its coverage, row by row (the weights are separable).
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

template <typename Pixel>
Pixel PlainResult(const Sums& sums, const Axis& across, const Axis& down) {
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

// The fast rule gives the plain rule's bits in two ways.
//
// Vectors: the same operations in the same order on each channel, the four channels of a pixel
// held as two vectors of two doubles, (alpha, red) and (green, blue). Per pixel the plain rule
// adds weighted_alpha to the alpha sum and weighted_alpha * colour to each colour sum; here it
// adds weighted_alpha * (1, red) and weighted_alpha * (green, blue), and weighted_alpha * 1 is
// weighted_alpha exactly. Without contraction into fused multiply-adds (the build turns it off),
// each lane is then bit for bit its scalar. Two-lane vectors are what every x86-64 processor
// computes in one instruction.
//
// Whole numbers: in 8-bit and 16-bit a row's plain sums are exact. A coverage is a whole number
// of 1/65536 pixel, so every product coverage * alpha * colour and every partial sum of a row is
// a whole number of 1/65536 units, at most (pixels in the row) * 65536 * (largest channel)^2 of
// them (no term is negative, so no partial sum exceeds the row's total); below 2^53 units a double
// holds each exactly, whatever the order of the additions. So
// the row is summed in integers and converted once, and the rows are weighed and added in double
// as the plain rule does. That holds up to 2^21 pixels a row in 8-bit (2^53 / (65536 * 255^2) is
// about 2.1 million) and 32 in 16-bit, whose channels may hold up to 65535 (2^53 / (65536 *
// 65535^2) is 32.0); wider rows take the vectors.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

struct Channels {
  Pair alpha_red;
  Pair green_blue;
};

// sums + weight * (1, red, green, blue) of p, lane by lane.
template <typename Pixel>
inline void AddWeighted(Channels& sums, double weight, const Pixel& p) {
  sums.alpha_red += weight * Pair{1.0, static_cast<double>(p.red)};
  sums.green_blue += weight * Pair{static_cast<double>(p.green), static_cast<double>(p.blue)};
}

// The plain rule's sums of one row, from 0, in double.
template <typename Pixel>
inline void VectorRowSums(const Pixel* row, const Axis& across, Channels& row_sums) {
  const std::int64_t first = across.first, last = across.last;
  // Only the first and last column of a box can be partly covered; every column between is
  // covered whole, and its coverage is exactly 1.0, so it is not multiplied in.
  row_sums = Channels{};  // 0 + v as in the plain sums: a first term of -0 gives +0 there too
  AddWeighted(row_sums, across.coverage(first) * row[first].alpha, row[first]);
  for (std::int64_t i = first + 1; i < last; ++i)
    AddWeighted(row_sums, static_cast<double>(row[i].alpha), row[i]);
  if (last > first) AddWeighted(row_sums, across.coverage(last) * row[last].alpha, row[last]);
}

// Sums of alpha and alpha * colour of integer pixels, weighed by a whole number of units.
struct WholeSums {
  std::uint64_t alpha = 0, red = 0, green = 0, blue = 0;

  template <typename Pixel>
  void add(std::uint64_t weight, const Pixel& p) {
    const std::uint64_t a = weight * p.alpha;
    alpha += a;
    red += a * p.red;
    green += a * p.green;
    blue += a * p.blue;
  }
};

// The same sums as VectorRowSums, for an integer depth and a row narrow enough to be exact.
template <typename Pixel>
inline void WholeRowSums(const Pixel* row, const Axis& across, Channels& row_sums) {
  const std::int64_t first = across.first, last = across.last;
  WholeSums edges, middle;
  edges.add(static_cast<std::uint64_t>(across.covered(first)), row[first]);
  for (std::int64_t i = first + 1; i < last; ++i) middle.add(1, row[i]);
  if (last > first) edges.add(static_cast<std::uint64_t>(across.covered(last)), row[last]);
  // Units of 1/65536: the middle columns weigh 65536 each.
  const auto value = [](std::uint64_t edge_units, std::uint64_t middle_sum) {
    return static_cast<double>(static_cast<std::int64_t>(edge_units + (middle_sum << 16))) / kOne;
  };
  row_sums.alpha_red = Pair{value(edges.alpha, middle.alpha), value(edges.red, middle.red)};
  row_sums.green_blue = Pair{value(edges.green, middle.green), value(edges.blue, middle.blue)};
}

// The most pixels a row of the depth may have to be summed in integers (0: never).
template <typename Pixel>
constexpr std::int64_t WidestWholeRow() {
  if constexpr (sizeof(Pixel::alpha) == 1) return std::int64_t{1} << 21;
  if constexpr (sizeof(Pixel::alpha) == 2) return 32;
  return 0;
}

// The quotients of the result from the box's sums: alpha over the box's area, each colour over the
// alpha sum, in two divisions.
template <typename Pixel>
inline Pixel ResultFromSums(const Channels& sums, const Axis& across, const Axis& down) {
  const double alpha = sums.alpha_red[0];
  if (alpha == 0) return Pixel{};
  const Pair alpha_red = sums.alpha_red / Pair{across.extent * down.extent, alpha};
  const Pair green_blue = sums.green_blue / Pair{alpha, alpha};
  Pixel out{};
  out.alpha = to_channel<Pixel>(alpha_red[0]);
  if (out.alpha != 0) {  // an 8/16-bit alpha that rounds to zero takes no colour either
    out.red = to_channel<Pixel>(alpha_red[1]);
    out.green = to_channel<Pixel>(green_blue[0]);
    out.blue = to_channel<Pixel>(green_blue[1]);
  }
  return out;
}

// The most pixels an 8-bit box may have to be summed whole in integers. Each term of the plain
// sums is a row weight times a column weight times alpha times a colour: a whole number of 2^-32
// units, at most 65536 * 65536 * 255 * 255 of them (below 2^48). With 32 pixels the box's total is
// below 2^53 units, and no partial sum exceeds it (no term is negative), so every product and sum
// of the plain rule is exact in double, in any order: the box summed in integers and converted
// once gives the same bits, without a conversion and a weighing per row.
constexpr std::int64_t kWidestWholeBox8 = 32;

// The box's sums for an 8-bit box of at most kWidestWholeBox8 pixels.
inline Channels WholeBoxSums(const SourceView& src, const Axis& across, const Axis& down) {
  const std::int64_t first = across.first, last = across.last;
  const auto edge_first = static_cast<std::uint64_t>(across.covered(first));
  const auto edge_last = static_cast<std::uint64_t>(across.covered(last));
  WholeSums box;
  for (std::int64_t j = down.first; j <= down.last; ++j) {
    const auto* row = reinterpret_cast<const PF_Pixel*>(RowOf(src, j));
    const auto row_weight = static_cast<std::uint64_t>(down.covered(j));
    WholeSums edges, middle;
    edges.add(edge_first, row[first]);
    for (std::int64_t i = first + 1; i < last; ++i) middle.add(1, row[i]);
    if (last > first) edges.add(edge_last, row[last]);
    // The row in units of 2^-16 (the middle columns weigh 65536 each), weighed by its coverage.
    box.alpha += row_weight * (edges.alpha + (middle.alpha << 16));
    box.red += row_weight * (edges.red + (middle.red << 16));
    box.green += row_weight * (edges.green + (middle.green << 16));
    box.blue += row_weight * (edges.blue + (middle.blue << 16));
  }
  constexpr double kUnit = 0x1p-32;
  const auto value = [](std::uint64_t units) {
    return static_cast<double>(static_cast<std::int64_t>(units)) * kUnit;
  };
  return Channels{Pair{value(box.alpha), value(box.red)}, Pair{value(box.green), value(box.blue)}};
}

template <typename Pixel>
Pixel FastSample(const SourceView& src, const Axis& across, const Axis& down) {
  if constexpr (sizeof(Pixel::alpha) == 1) {
    if ((across.last - across.first + 1) * (down.last - down.first + 1) <= kWidestWholeBox8)
      return ResultFromSums<Pixel>(WholeBoxSums(src, across, down), across, down);
  }
  const bool whole_rows = across.last - across.first < WidestWholeRow<Pixel>();
  Channels sums{}, row_sums;
  for (std::int64_t j = down.first; j <= down.last; ++j) {
    const auto* row = reinterpret_cast<const Pixel*>(RowOf(src, j));
    if constexpr (WidestWholeRow<Pixel>() > 0) {
      if (whole_rows) {
        WholeRowSums(row, across, row_sums);
      } else {
        VectorRowSums(row, across, row_sums);
      }
    } else {
      VectorRowSums(row, across, row_sums);
    }
    const double weight = down.coverage(j);
    sums.alpha_red += weight * row_sums.alpha_red;
    sums.green_blue += weight * row_sums.green_blue;
  }
  return ResultFromSums<Pixel>(sums, across, down);
}

// The sample, by the plain rule or the fast one.
enum class Rule { kPlain, kFast };

template <typename Pixel, Rule kRule>
Pixel Sample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  const Axis across = make_axis(x, x_radius, src.width);
  const Axis down = make_axis(y, y_radius, src.height);
  if (across.first > across.last || down.first > down.last) return Pixel{};  // all outside
  if constexpr (kRule == Rule::kFast) {
    return FastSample<Pixel>(src, across, down);
  } else {
    return PlainResult<Pixel>(PlainSums<Pixel>(src, across, down), across, down);
  }
}

}  // namespace

template <typename Pixel>
Pixel AreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  return Sample<Pixel, Rule::kFast>(src, x, y, x_radius, y_radius);
}

template <typename Pixel>
Pixel PlainAreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius) {
  return Sample<Pixel, Rule::kPlain>(src, x, y, x_radius, y_radius);
}

#define SAMPLING_INSTANTIATE(Pixel)                                                            \
  template Pixel AreaSample<Pixel>(const SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed); \
  template Pixel PlainAreaSample<Pixel>(const SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed);
SAMPLING_INSTANTIATE(PF_Pixel)
SAMPLING_INSTANTIATE(PF_Pixel16)
SAMPLING_INSTANTIATE(PF_PixelFloat)
#undef SAMPLING_INSTANTIATE

}  // namespace sampling
