#pragma once
// Conversions between the host's three depths and between the host's 16-bit scale and the files'.

#include <cstdint>

#include "fxhost/files/image.h"
#include "sampling/channel.h"

namespace fxhost {

// 16-bit file values (0..65535) to the host's 0..32768 and back, each rounded to nearest. Host to file to
// host is exact for every host value, so 16-bit PNG and TIFF round trips of a world are exact.
std::uint16_t FileToHost16(std::uint16_t file_value);
std::uint16_t HostToFile16(std::uint16_t host_value);

// The same picture in another depth, each channel converted by sampling::convert_channel
// (sampling/channel.h).
Image ConvertDepth(const Image& image, host::PixelDepth depth);
// One pixel in another depth, each channel as sampling::convert_channel gives it: ConvertDepth's rule.
template <typename ToPixel, typename FromPixel>
ToPixel ConvertPixel(const FromPixel& p) {
  using T = decltype(ToPixel::r);
  return ToPixel{sampling::convert_channel<T>(p.r), sampling::convert_channel<T>(p.g),
                 sampling::convert_channel<T>(p.b), sampling::convert_channel<T>(p.a)};
}

// Colour multiplied by alpha, for files that store premultiplied colour.
void Premultiply(ImageF& image);

// The picture over black with opaque alpha, 8-bit: what formats without alpha (JPEG, movies) show.
Image8 FlattenOnBlack8(const Image& image);

}  // namespace fxhost
