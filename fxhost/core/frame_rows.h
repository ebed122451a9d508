#pragma once
// A picture's rows read or written in place: each pixel's channels in the host's order alpha, red,
// green, blue, on the host's scales (255, 32768, 1.0), `stride` bytes from one row's start to the next
// (row padding, if any, is not part of the picture). fxhost holds every picture in a host::WorldBuffer
// and passes it on as these rows; on a little-endian machine their bytes are exactly the ones the frame
// checksum and raw files are defined over, so both read the rows as they are, without a copy.

#include <cstddef>
#include <functional>
#include <type_traits>

#include "host/pixel_depth.h"
#include "host/world_buffer.h"

namespace fxhost {

// Byte is `const std::byte` (FrameRows, to read) or `std::byte` (WritableRows, to fill).
template <typename Byte>
struct PictureRows {
  Byte* data = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  host::PixelDepth depth = host::PixelDepth::k8Bit;

  PictureRows() = default;
  PictureRows(Byte* data_, std::ptrdiff_t stride_, int width_, int height_, host::PixelDepth depth_)
      : data(data_), stride(stride_), width(width_), height(height_), depth(depth_) {}
  // The rows of a world, valid while the world lives and is not moved from.
  PictureRows(std::conditional_t<std::is_const_v<Byte>, const host::WorldBuffer&, host::WorldBuffer&> world)
      : data(reinterpret_cast<Byte*>(world.world().data)),
        stride(world.rowbytes()),
        width(world.width()),
        height(world.height()),
        depth(world.depth()) {}
  // Rows to fill, read.
  template <typename Other>
  requires(std::is_const_v<Byte> && !std::is_const_v<Other>) PictureRows(const PictureRows<Other>& rows)
      : PictureRows(rows.data, rows.stride, rows.width, rows.height, rows.depth) {}

  // The bytes of one row's `width` pixels.
  std::size_t row_bytes() const { return static_cast<std::size_t>(width) * host::bytes_per_pixel(depth); }
  Byte* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
  // Row `y` as pixels of the rows' depth (PF_Pixel, PF_Pixel16 or PF_PixelFloat).
  template <typename Pixel>
  auto* pixels(int y) const {
    using Typed = std::conditional_t<std::is_const_v<Byte>, const Pixel, Pixel>;
    return reinterpret_cast<Typed*>(row(y));
  }
  // Rows first to first + count - 1.
  PictureRows band(int first, int count) const { return {row(first), stride, width, count, depth}; }
};

using FrameRows = PictureRows<const std::byte>;
using WritableRows = PictureRows<std::byte>;

// A picture handed over a band of rows at a time, in order: each band with the number of its first row.
using TakeBand = std::function<void(int first, const FrameRows& band)>;
// A picture that hands its bands, in order, to the TakeBand it is given.
using FrameBands = std::function<void(const TakeBand& take)>;

// The rows of `world` in place (FrameRows also converts from a world where one is asked for).
inline FrameRows RowsOfWorld(const host::WorldBuffer& world) {
  return FrameRows(world);
}

// `from`'s pixels into `to` (the same width and height), each channel converted to `to`'s depth by
// sampling::convert_channel: the one depth rule of every picture.
void ConvertRows(const FrameRows& from, const WritableRows& to);

}  // namespace fxhost
