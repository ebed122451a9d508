/*
 * Converts between fxhost's RGBA images and the host's ARGB worlds. The trait maps each channel
 * type to the host pixel struct of that depth, and CopyIn writes the image row by row through it.
 * WorldFromImage dispatches on the image variant's channel type. The reverse direction reads the
 * world's rows in place and builds an image from them.
 */
#include "fxhost/commands/world_image.h"

#include <type_traits>

namespace fxhost {
namespace {

template <typename Channel>
struct HostPixelOf;
template <>
struct HostPixelOf<std::uint8_t> {
  using type = PF_Pixel;
};
template <>
struct HostPixelOf<std::uint16_t> {
  using type = PF_Pixel16;
};
template <>
struct HostPixelOf<float> {
  using type = PF_PixelFloat;
};

template <typename Channel>
void CopyIn(const ImageOf<Rgba<Channel>>& image, host::WorldBuffer& world) {
  using HostPixel = typename HostPixelOf<Channel>::type;
  for (int y = 0; y < image.height; ++y) {
    auto row = world.row<HostPixel>(y);
    for (int x = 0; x < image.width; ++x) {
      const Rgba<Channel>& p = image.at(x, y);
      // Host pixels store alpha first, so the channels are reordered but keep their values.
      row[static_cast<std::size_t>(x)] = HostPixel{p.a, p.r, p.g, p.b};
    }
  }
}

}  // namespace

host::WorldBuffer WorldFromImage(const Image& image) {
  host::WorldBuffer world(WidthOf(image), HeightOf(image), DepthOf(image));
  std::visit([&world](const auto& typed) { CopyIn(typed, world); }, image);
  return world;
}

Image ImageFromWorld(const host::WorldBuffer& world) {
  return ImageOfRows(RowsOfWorld(world));
}

FrameRows RowsOfWorld(const host::WorldBuffer& world) {
  return {reinterpret_cast<const std::byte*>(world.world().data), world.rowbytes(), world.width(),
          world.height(), world.depth()};
}

}  // namespace fxhost
