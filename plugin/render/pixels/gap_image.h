// Fills the gap image by sampling the Missing Tile Layer once per pixel. The sampling itself is
// the caller's (the host's area sampling); this is the loop around it.
#pragma once

#include "pf_basic_types.h"
#include "render/pixels/gap_image_plan.h"
#include "render/pixels/pixel_view.h"

// Calls sample(x_fixed, y_fixed, Pixel* out) -> PF_Err for each pixel of image, row by row, at
// the plan's position for that pixel, and stores what it returns. The first error ends the
// sampling and is returned; the rest of the image is then left as it was.
//
// `sample` is taken by value and the view and plan are read into locals: the loop makes a call it
// cannot see into once a pixel, and what that call could reach would otherwise be read again from
// memory after each one. A column's x is the same in every row: the first kGapColumnsRemembered
// are worked out once, on the stack, the same values GapSampleX gives.
inline constexpr int32_t kGapColumnsRemembered = 2048;

template <typename Pixel, typename Sample>
PF_Err SampleGapImage(const GapImagePlan& plan, const PixelView<Pixel>& image, Sample sample) {
  const PixelView<Pixel> view = image;
  const GapImagePlan at = plan;
  int32_t column_x[kGapColumnsRemembered];
  const int32_t remembered = view.width < kGapColumnsRemembered ? view.width : kGapColumnsRemembered;
  for (int32_t x = 0; x < remembered; ++x) column_x[x] = GapSampleX(at, x);
  for (int32_t y = 0; y < view.height; ++y) {
    Pixel* row = view.Row(y);
    const int32_t at_y = GapSampleY(at, y);
    for (int32_t x = 0; x < view.width; ++x) {
      Pixel pixel{};
      const PF_Err err = sample(x < remembered ? column_x[x] : GapSampleX(at, x), at_y, &pixel);
      if (err != 0) return err;
      row[x] = pixel;
    }
  }
  return 0;
}
