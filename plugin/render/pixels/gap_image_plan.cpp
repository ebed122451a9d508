/*
 * Builds the gap image's sampling plan: per-axis scales from layer and tile sizes, made equal to
 * the larger one when fit is 0, then the 16.16 sampling radii and the two centres that GapSampleX
 * and GapSampleY map between.
 */
#include "render/pixels/gap_image_plan.h"

namespace {

// Layer pixels per tile pixel along one axis: layer x (tile - 1) / tile^2.
double GapScale(int32_t layer_size, int32_t tile_size) {
  // A zero or negative tile size gives scale 0 instead of dividing by zero.
  if (tile_size <= 0) return 0.0;
  const double tile = tile_size;
  // For example, layer 100 and tile 10 give 100 x 9 / 100 = 9.
  return layer_size * (tile - 1.0) / (tile * tile);
}

}  // namespace

GapImagePlan PlanGapImage(int32_t layer_width, int32_t layer_height, int32_t tile_width, int32_t tile_height,
                          int32_t fit) {
  GapImagePlan plan{};
  plan.scale_x = GapScale(layer_width, tile_width);
  plan.scale_y = GapScale(layer_height, tile_height);
  if (fit == 0) {
    const double larger = plan.scale_x > plan.scale_y ? plan.scale_x : plan.scale_y;
    plan.scale_x = plan.scale_y = larger;
  }
  plan.x_radius = FixedFromDouble(plan.scale_x * 0.5);
  plan.y_radius = FixedFromDouble(plan.scale_y * 0.5);
  plan.layer_centre_x = layer_width / 2.0;
  plan.layer_centre_y = layer_height / 2.0;
  plan.tile_centre_x = 0.5 * tile_width;
  plan.tile_centre_y = 0.5 * tile_height;
  return plan;
}
