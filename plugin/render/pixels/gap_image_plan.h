// Where each pixel of the gap image samples the Missing Tile Layer: the layer, centred on the
// tile, shrunk to the tile's size (proportions kept) or stretched to it on each axis.
#pragma once

#include <stdint.h>

#include "render/puzzle/truncate.h"

struct GapImagePlan {
  double scale_x;  // layer pixels per tile pixel
  double scale_y;
  int32_t x_radius;  // half the scales, 16.16 fixed point: the layer area one tile pixel covers
  int32_t y_radius;
  double layer_centre_x;
  double layer_centre_y;
  double tile_centre_x;
  double tile_centre_y;
};

// A double in 16.16 fixed point, rounded half away from zero (held to the 32-bit range).
inline int32_t FixedFromDouble(double v) {
  const double scaled = v * 65536.0;
  return TruncateToInt32(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
}

// The plan for a tile_width x tile_height gap image of a layer_width x layer_height layer. With
// fit 0 both axes take the larger scale, so the whole layer fits in the tile; with fit non-zero
// each axis has its own and the layer is stretched. A tile of width or height 0 gets scale 0.
GapImagePlan PlanGapImage(int32_t layer_width, int32_t layer_height, int32_t tile_width, int32_t tile_height,
                          int32_t fit);

struct FixedPoint {
  int32_t x;
  int32_t y;
};

// The layer position, 16.16, that tile pixel (x, y) samples; each coordinate depends on its own
// axis alone, so a row of samples takes its y once. Inline: the gap image takes an x per pixel.
inline int32_t GapSampleX(const GapImagePlan& plan, int32_t x) {
  return FixedFromDouble(plan.layer_centre_x + plan.scale_x * (x - plan.tile_centre_x));
}
inline int32_t GapSampleY(const GapImagePlan& plan, int32_t y) {
  return FixedFromDouble(plan.layer_centre_y + plan.scale_y * (y - plan.tile_centre_y));
}
inline FixedPoint GapSamplePosition(const GapImagePlan& plan, int32_t x, int32_t y) {
  return FixedPoint{GapSampleX(plan, x), GapSampleY(plan, y)};
}
