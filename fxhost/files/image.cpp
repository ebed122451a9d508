#include "fxhost/files/image.h"

namespace fxhost {

host::PixelDepth DepthOf(const Image& image) {
  static constexpr host::PixelDepth kByIndex[] = {host::PixelDepth::k8Bit, host::PixelDepth::k16Bit,
                                                  host::PixelDepth::kFloat};
  return kByIndex[image.index()];
}

int WidthOf(const Image& image) {
  return std::visit([](const auto& i) { return i.width; }, image);
}

int HeightOf(const Image& image) {
  return std::visit([](const auto& i) { return i.height; }, image);
}

}  // namespace fxhost
