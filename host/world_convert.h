// A world's pixels in another depth.
#pragma once

#include "host/world_buffer.h"
#include "sampling/channel.h"

namespace host {

// One pixel in another depth, each channel converted by convert_channel (sampling/channel.h).
template <typename To, typename From>
To convert_pixel(const From& p) {
  using T = decltype(To::alpha);
  return To{sampling::convert_channel<T>(p.alpha), sampling::convert_channel<T>(p.red),
            sampling::convert_channel<T>(p.green), sampling::convert_channel<T>(p.blue)};
}

// A new world of src's size (no padding) holding src's pixels in `depth`, each channel converted
// by convert_pixel. Converting to src's own depth copies it.
WorldBuffer convert_world(const WorldBuffer& src, PixelDepth depth);

}  // namespace host
