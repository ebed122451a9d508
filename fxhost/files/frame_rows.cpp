#include "fxhost/files/frame_rows.h"

#include <cstring>

namespace fxhost {
namespace {

template <typename Channel>
ImageOf<Rgba<Channel>> CopyOut(const FrameRows& rows, int first, int count) {
  ImageOf<Rgba<Channel>> image(rows.width, count);
  for (int y = 0; y < count; ++y) {
    const std::byte* row = rows.row(first + y);
    for (int x = 0; x < rows.width; ++x) {
      // The host's order: alpha, red, green, blue.
      Channel argb[4];
      std::memcpy(argb, row + static_cast<std::size_t>(x) * sizeof(argb), sizeof(argb));
      image.at(x, y) = Rgba<Channel>{argb[1], argb[2], argb[3], argb[0]};
    }
  }
  return image;
}

}  // namespace

Image ImageOfRows(const FrameRows& rows, int first, int count) {
  switch (rows.depth) {
    case host::PixelDepth::k8Bit:
      return CopyOut<std::uint8_t>(rows, first, count);
    case host::PixelDepth::k16Bit:
      return CopyOut<std::uint16_t>(rows, first, count);
    case host::PixelDepth::kFloat:
      break;
  }
  return CopyOut<float>(rows, first, count);
}

}  // namespace fxhost
