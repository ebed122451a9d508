// The frei0r hosts' pixel: four bytes red, green, blue, alpha in memory (RGBA8888), straight colour.
// The composition is written once over the pixel type; this file gives it the 8-bit "over" operator
// for this channel order, so a frame is composed in place in the host's buffers.
#pragma once

#include <stdint.h>

#include "pf_basic_types.h"
#include "render/pixels/composite_over.h"

struct RgbaPixel {
  A_u_char red;
  A_u_char green;
  A_u_char blue;
  A_u_char alpha;
};
static_assert(sizeof(RgbaPixel) == 4, "one 32-bit word per pixel, as frei0r hands frames over");

inline PF_Pixel ToArgb(RgbaPixel p) {
  return PF_Pixel{p.alpha, p.red, p.green, p.blue};
}
inline RgbaPixel ToRgba(PF_Pixel p) {
  return RgbaPixel{p.red, p.green, p.blue, p.alpha};
}

// The plug-in's 8-bit operator, channel for channel: top laid over bottom.
inline RgbaPixel CompositeOver(RgbaPixel bottom, RgbaPixel top) {
  return ToRgba(CompositeOver8(ToArgb(bottom), ToArgb(top)));
}
