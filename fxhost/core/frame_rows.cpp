/*
 * Converts every row of one picture into another's pixel depth, one pixel at a time.
 */
#include "fxhost/core/frame_rows.h"

#include <algorithm>

#include "host/world_convert.h"

namespace fxhost {

void ConvertRows(const FrameRows& from, const WritableRows& to) {
  host::visit_depth(to.depth, [&]<typename To>() {
    host::visit_depth(from.depth, [&]<typename From>() {
      // Each row is addressed through its own stride, so row padding on either side is never read
      // or written.
      for (int y = 0; y < from.height; ++y) {
        const From* in = from.pixels<From>(y);
        std::transform(in, in + from.width, to.pixels<To>(y), host::convert_pixel<To, From>);
      }
    });
  });
}

}  // namespace fxhost
