// A world's pixels in another depth.
#pragma once

#include "host/world_buffer.h"

namespace host {

// A new world of src's size (no padding) holding src's pixels in `depth`, each channel converted
// by convert_channel (sampling/channel.h). Converting to src's own depth copies it.
WorldBuffer convert_world(const WorldBuffer& src, PixelDepth depth);

}  // namespace host
