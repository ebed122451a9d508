#include "fxhost/files/image_convert.h"

#include <algorithm>
#include <type_traits>

#include "sampling/channel.h"

namespace fxhost {
namespace {

// Alpha held to [0, 1], NaN as 0, for flattening.
float Clamp01(float v) {
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// A channel of the host's in a file's channel type and scale.
template <typename T, typename From>
T ToFile(From v) {
  const T converted = sampling::convert_channel<T>(v);
  if constexpr (std::is_same_v<T, std::uint16_t>) {
    return HostToFile16(converted);
  } else {
    return converted;
  }
}

template <typename T, typename Pixel>
void PackPixels(const Pixel* in, int width, const FilePixels& file, T* out) {
  const bool alpha = file.channels == 4;
  for (int x = 0; x < width; ++x) {
    const Pixel& p = in[x];
    if constexpr (std::is_same_v<T, std::uint8_t>) {
      if (file.over_black) {
        const float a = Clamp01(sampling::convert_channel<float>(p.alpha));
        for (auto c : {p.red, p.green, p.blue})
          *out++ = sampling::convert_channel<T>(sampling::convert_channel<float>(c) * a);
        if (alpha) *out++ = 255;
        continue;
      }
    }
    if constexpr (std::is_same_v<T, float>) {
      if (file.premultiplied) {
        const float a = sampling::convert_channel<float>(p.alpha);
        for (auto c : {p.red, p.green, p.blue}) *out++ = sampling::convert_channel<float>(c) * a;
        if (alpha) *out++ = a;
        continue;
      }
    }
    for (auto c : {p.red, p.green, p.blue}) *out++ = ToFile<T>(c);
    if (alpha) *out++ = ToFile<T>(p.alpha);
  }
}

}  // namespace

std::uint16_t FileToHost16(std::uint16_t file_value) {
  return static_cast<std::uint16_t>((file_value * 32768u + 32767u) / 65535u);
}

std::uint16_t HostToFile16(std::uint16_t host_value) {
  const unsigned v = std::min<unsigned>(host_value, 32768u);
  return static_cast<std::uint16_t>((v * 65535u + 16384u) / 32768u);
}

std::size_t PackedRowBytes(int width, const FilePixels& file) {
  return static_cast<std::size_t>(width) * file.channels * (host::bytes_per_pixel(file.depth) / 4);
}

void PackRow(const FrameRows& rows, int y, const FilePixels& file, void* out) {
  host::visit_depth(file.depth, [&]<typename FilePixel>() {
    using T = decltype(FilePixel::alpha);
    host::visit_depth(rows.depth, [&]<typename Pixel>() {
      PackPixels(rows.pixels<Pixel>(y), rows.width, file, static_cast<T*>(out));
    });
  });
}

}  // namespace fxhost
