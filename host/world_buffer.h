// Effect worlds owned by the host: the pixels of one world in one of the three depths, zeroed,
// with an optional row padding beyond the width, and the PF_EffectWorld record that describes
// them to a plug-in.
//
// Each world has an identity of its own (its record's platform_ref), so the host can tell whether a
// record a plug-in hands back describes it exactly (describes) and never reads or writes pixels
// through a record it cannot vouch for (known_worlds.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "host/heap_bytes.h"
#include "host/pixel_depth.h"
#include "pf_host_interface.h"

namespace host {

// An 8-bit colour in a deeper depth, each channel as convert_channel (sampling/channel.h) gives it.
PF_Pixel16 to_pixel16(const PF_Pixel& color) noexcept;
PF_PixelFloat to_pixel_float(const PF_Pixel& color) noexcept;

// The largest world the host makes, in bytes of pixel data (row bytes times height).
inline constexpr std::int64_t kMaxWorldBytes = std::int64_t{1} << 32;

// Whether the host makes a world of this size: 0, PF_Err_BAD_CALLBACK_PARAM for a negative width,
// height or padding, PF_Err_OUT_OF_MEMORY when the row bytes overflow A_long or the pixel data
// would exceed kMaxWorldBytes.
PF_Err check_world_size(A_long width, A_long height, PixelDepth depth, A_long row_padding = 0) noexcept;

// A refused world size, with the host error code check_world_size gave.
class WorldSizeError : public std::invalid_argument {
 public:
  WorldSizeError(PF_Err error, const std::string& what) : std::invalid_argument(what), error_(error) {}
  PF_Err error() const noexcept { return error_; }

 private:
  PF_Err error_;
};

// One world's pixels and its record. Move-only; the record's pixel pointer stays valid across
// moves. A world of zero width or height has no pixel data (data is null) and a valid record.
class WorldBuffer {
 public:
  // `row_padding` pixels follow each row's `width` pixels, so rowbytes is
  // (width + row_padding) * bytes_per_pixel(depth). All pixels, padding included, start at zero.
  // Throws WorldSizeError for a size check_world_size refuses, std::bad_alloc when memory runs out.
  WorldBuffer(A_long width, A_long height, PixelDepth depth, A_long row_padding = 0);
  ~WorldBuffer();
  WorldBuffer(WorldBuffer&& other) noexcept;
  WorldBuffer& operator=(WorldBuffer&& other) noexcept;
  WorldBuffer(const WorldBuffer&) = delete;
  WorldBuffer& operator=(const WorldBuffer&) = delete;

  // The record handed to a plug-in (by pointer or by copy). world_flags carry
  // PF_WorldFlag_WRITEABLE, plus PF_WorldFlag_DEEP for 16-bit; extent_hint is the whole world;
  // platform_ref identifies the world to the host and must be left as it is.
  PF_EffectWorld& world() noexcept { return world_; }
  const PF_EffectWorld& world() const noexcept { return world_; }

  PixelDepth depth() const noexcept { return depth_; }
  PF_PixelFormat pixel_format() const noexcept { return pixel_format_of(depth_); }
  A_long width() const noexcept { return width_; }
  A_long height() const noexcept { return height_; }
  A_long rowbytes() const noexcept { return rowbytes_; }
  A_long row_padding() const noexcept { return row_padding_; }

  // Whether `record` describes this world exactly (identity, pixel data, row bytes, width and
  // height): how a suite finds the buffer behind a record it is handed back, e.g. to dispose of it.
  // Inline: every area sample checks its source this way.
  bool describes(const PF_EffectWorld& record) const noexcept {
    return identity_ && record.platform_ref == identity_.get() && record.data == world_.data &&
           record.rowbytes == rowbytes_ && record.width == width_ && record.height == height_;
  }

  // Fills the pixels of `rect` (left and top inclusive, right and bottom exclusive, clipped to the
  // world; null for the whole world) with `color`, converted to the world's depth. Padding is
  // never written.
  void fill(const PF_Pixel& color, const PF_Rect* rect = nullptr) noexcept;
  // Sets the row padding of every row to zero, as in a new world; the pixels are left as they are.
  void clear_padding() noexcept;

  // Typed access for tests and host code. The pixel type must match the depth (else
  // std::logic_error) and the coordinates must lie in the world (else std::out_of_range).
  // row gives the `width` pixels of a row, padded_row the row with its padding.
  template <typename Pixel>
  std::span<Pixel> row(A_long y) {
    return {row_start<Pixel>(y), static_cast<std::size_t>(width_)};
  }
  template <typename Pixel>
  std::span<const Pixel> row(A_long y) const {
    return {const_cast<WorldBuffer*>(this)->row_start<Pixel>(y), static_cast<std::size_t>(width_)};
  }
  template <typename Pixel>
  std::span<Pixel> padded_row(A_long y) {
    return {row_start<Pixel>(y), static_cast<std::size_t>(width_) + static_cast<std::size_t>(row_padding_)};
  }
  template <typename Pixel>
  Pixel& at(A_long x, A_long y) {
    if (x < 0 || x >= width_) throw std::out_of_range("world column out of range");
    return row_start<Pixel>(y)[x];
  }
  template <typename Pixel>
  const Pixel& at(A_long x, A_long y) const {
    return const_cast<WorldBuffer*>(this)->at<Pixel>(x, y);
  }

 private:
  template <typename Pixel>
  Pixel* row_start(A_long y) {
    check_pixel_type(PixelTraits<Pixel>::kDepth);
    if (y < 0 || y >= height_) throw std::out_of_range("world row out of range");
    return reinterpret_cast<Pixel*>(pixels_.get() + static_cast<std::ptrdiff_t>(y) * rowbytes_);
  }
  void check_pixel_type(PixelDepth requested) const;

  PixelDepth depth_;
  A_long width_;
  A_long height_;
  A_long row_padding_;
  A_long rowbytes_;
  HeapBytes pixels_;
  // A unique address that names this world in its record; moves with the pixels.
  std::unique_ptr<char> identity_;
  PF_EffectWorld world_;
};

}  // namespace host
