// Worlds made from pixels and compared pixel by pixel, for the tests of fxhost's pictures.
#pragma once

#include <array>
#include <cstring>
#include <initializer_list>

#include "fxhost/core/frame_rows.h"
#include "host/world_buffer.h"

namespace fxhost::testing {

// A width x height world of Pixel's depth holding `pixels` row after row (alpha, red, green, blue);
// pixels not given stay zero.
template <typename Pixel>
host::WorldBuffer WorldOf(int width, int height, std::initializer_list<Pixel> pixels = {}) {
  host::WorldBuffer world(width, height, host::PixelTraits<Pixel>::kDepth);
  auto p = pixels.begin();
  for (int y = 0; y < height; ++y) {
    for (Pixel& out : world.row<Pixel>(y)) {
      if (p != pixels.end()) out = *p++;
    }
  }
  return world;
}

// A pixel's channels alpha, red, green, blue, to compare and print.
template <typename Pixel>
auto Channels(const Pixel& p) {
  return std::array{p.alpha, p.red, p.green, p.blue};
}

// Whether two pictures have the same size, depth and pixel bytes (row padding aside).
inline bool SamePixels(const FrameRows& a, const FrameRows& b) {
  if (a.width != b.width || a.height != b.height || a.depth != b.depth) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.row(y), b.row(y), a.row_bytes()) != 0) return false;
  }
  return true;
}

}  // namespace fxhost::testing
