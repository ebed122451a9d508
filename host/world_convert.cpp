/*
 * Converts a world to another depth. It makes a fresh unpadded world and converts each source row
 * pixel by pixel with convert_pixel; the outer visit_depth chooses the destination pixel type and
 * the inner one the source type.
 */
#include "host/world_convert.h"

#include <algorithm>

namespace host {

WorldBuffer convert_world(const WorldBuffer& src, PixelDepth depth) {
  WorldBuffer dst(src.width(), src.height(), depth);
  // An empty source gives an empty world of the new depth without visiting any pixels.
  if (src.width() == 0 || src.height() == 0) return dst;
  visit_depth(depth, [&]<typename To>() {
    visit_depth(src.depth(), [&]<typename From>() {
      for (A_long y = 0; y < src.height(); ++y) {
        // row yields only the width pixels, so source padding is never read.
        const auto from = src.row<From>(y);
        std::transform(from.begin(), from.end(), dst.row<To>(y).begin(), convert_pixel<To, From>);
      }
    });
  });
  return dst;
}

}  // namespace host
