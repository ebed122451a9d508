// Area sampling in the three depths, as plain code over a block of pixels: no host, no state. The
// host's area_sample, area_sample16 and area_sample_float are this rule behind the host's checks,
// and any other front end that makes the effect's gap image calls it directly.
//
// A sample at the point (x, y) with radii (rx, ry), all 16.16 fixed point, is the average of the
// source over the box [x - rx, x + rx] x [y - ry, y + ry]:
//   - pixel (i, j) is the unit square [i - 0.5, i + 0.5] x [j - 0.5, j + 0.5]; a pixel partly
//     inside the box weighs by the area of it that the box covers;
//   - the box's area outside the source counts as transparent black;
//   - alpha out = (sum of area * alpha) / box area;
//   - colour out is straight colour, averaged with alpha as weight:
//     c = (sum of area * alpha * c) / (sum of area * alpha), so a transparent pixel's colour never
//     shows; a result whose alpha is zero has zero colour;
//   - a zero radius makes that axis a point sample: the one column (or row) under the point,
//     weight 1, is taken, and the box has extent 1 on that axis. The column under x is
//     floor(x + 0.5): a point exactly on the border between two pixels (x = i + 0.5) takes the
//     pixel after it. A point whose column or row lies outside the source samples transparent
//     black. With both radii zero the sample is the one pixel under the point, unchanged
//     (a pixel of zero alpha comes out transparent black).
//   - 8-bit and 16-bit results are rounded to nearest (halves up) and held to the full scale, as
//     round_to_channel (sampling/channel.h) does; float results are the computed values. Weights
//     and sums are computed in double; coverage comes exactly from the fixed-point inputs, so
//     equal inputs always give equal results.
#pragma once

#include "pf_host_interface.h"

namespace sampling {

// The pixels a sample reads: `height` rows of `width` pixels, row j starting `rowbytes` bytes
// after row j - 1 (rowbytes may exceed width times the pixel size). A source with no pixels
// (width or height 0) samples transparent black everywhere.
struct SourceView {
  const void* data;
  A_long width;
  A_long height;
  A_long rowbytes;
};

// The sample of `src` at (x, y) with the radii (both >= 0), by the rule above. Pixel is PF_Pixel,
// PF_Pixel16 or PF_PixelFloat, the type of src's pixels.
template <typename Pixel>
Pixel AreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius);

// The same, computed pixel by pixel exactly as the rule reads: the reference AreaSample is tested
// against. AreaSample gives its bits, faster.
template <typename Pixel>
Pixel PlainAreaSample(const SourceView& src, PF_Fixed x, PF_Fixed y, PF_Fixed x_radius, PF_Fixed y_radius);

}  // namespace sampling
