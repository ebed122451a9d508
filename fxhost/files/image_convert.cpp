#include "fxhost/files/image_convert.h"

#include <algorithm>

#include "sampling/channel.h"

namespace fxhost {
namespace {

// Alpha held to [0, 1], NaN as 0, for flattening.
float Clamp01(float v) {
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

template <typename ToPixel, typename FromPixel>
ImageOf<ToPixel> Convert(const ImageOf<FromPixel>& from) {
  ImageOf<ToPixel> to(from.width, from.height);
  std::transform(from.pixels.begin(), from.pixels.end(), to.pixels.begin(),
                 [](const FromPixel& p) { return ConvertPixel<ToPixel>(p); });
  return to;
}

template <typename FromPixel>
Image ConvertTo(const ImageOf<FromPixel>& from, host::PixelDepth depth) {
  switch (depth) {
    case host::PixelDepth::k8Bit:
      return Convert<Rgba8>(from);
    case host::PixelDepth::k16Bit:
      return Convert<Rgba16>(from);
    case host::PixelDepth::kFloat:
      break;
  }
  return Convert<RgbaF>(from);
}

}  // namespace

std::uint16_t FileToHost16(std::uint16_t file_value) {
  return static_cast<std::uint16_t>((file_value * 32768u + 32767u) / 65535u);
}

std::uint16_t HostToFile16(std::uint16_t host_value) {
  const unsigned v = std::min<unsigned>(host_value, 32768u);
  return static_cast<std::uint16_t>((v * 65535u + 16384u) / 32768u);
}

Image ConvertDepth(const Image& image, host::PixelDepth depth) {
  if (DepthOf(image) == depth) return image;
  return std::visit([depth](const auto& from) { return ConvertTo(from, depth); }, image);
}

void Premultiply(ImageF& image) {
  for (RgbaF& p : image.pixels) {
    p.r *= p.a;
    p.g *= p.a;
    p.b *= p.a;
  }
}

Image8 FlattenOnBlack8(const Image& image) {
  const ImageF unit = std::get<ImageF>(ConvertDepth(image, host::PixelDepth::kFloat));
  Image8 flat(unit.width, unit.height);
  for (std::size_t i = 0; i < unit.pixels.size(); ++i) {
    const RgbaF& p = unit.pixels[i];
    const float a = Clamp01(p.a);
    flat.pixels[i] = {sampling::convert_channel<std::uint8_t>(p.r * a),
                      sampling::convert_channel<std::uint8_t>(p.g * a),
                      sampling::convert_channel<std::uint8_t>(p.b * a), 255};
  }
  return flat;
}

}  // namespace fxhost
