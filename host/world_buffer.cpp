/*
 * Builds host-owned pixel buffers. The constructor checks the size, allocates zeroed rows with
 * optional padding, and fills in the PF_EffectWorld record that plug-ins see, using a private heap
 * address as platform_ref. fill converts an 8-bit colour to the world's depth and writes a clipped
 * rectangle, either by memset or by copying one finished row. clear_padding zeroes only the bytes
 * past each row's pixels. A move carries pixels, identity and record together and leaves the
 * source with zero size and a zeroed record.
 */
#include "host/world_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "sampling/channel.h"

namespace host {
namespace {

// The primary template has no definition, so only the three specialized pixel types can be
// converted.
template <typename Pixel>
Pixel converted(const PF_Pixel& color) noexcept;
template <>
PF_Pixel converted(const PF_Pixel& color) noexcept {
  return color;
}
template <>
PF_Pixel16 converted(const PF_Pixel& color) noexcept {
  return to_pixel16(color);
}
template <>
PF_PixelFloat converted(const PF_Pixel& color) noexcept {
  return to_pixel_float(color);
}

// Whether every byte of `value` is the same (transparent black, opaque white in 8-bit, ...).
template <typename Pixel>
bool OneByteValue(const Pixel& value, unsigned char& byte) noexcept {
  unsigned char bytes[sizeof(Pixel)];
  // Compares the value's stored bytes, so an 8-bit {0,0,0,0} is byte 0 and {255,255,255,255} is
  // byte 255.
  std::memcpy(bytes, &value, sizeof(Pixel));
  byte = bytes[0];
  return std::all_of(bytes, bytes + sizeof(Pixel), [&](unsigned char b) { return b == byte; });
}

// Fills the pixels of `rect` clipped to [0, width) x [0, height) of the rows starting at `data`, at
// memset speed: a value of one repeated byte is a memset (one for the whole block when the rows are
// contiguous), any other value is written into the first row and copied into the rest.
template <typename Pixel>
void fill_rows(std::byte* data, A_long rowbytes, A_long width, A_long height, const PF_Pixel& color,
               const PF_Rect* rect) noexcept {
  A_long left = 0, top = 0, right = width, bottom = height;
  if (rect != nullptr) {
    left = std::max(left, rect->left);
    top = std::max(top, rect->top);
    right = std::min(right, rect->right);
    bottom = std::min(bottom, rect->bottom);
  }
  // A rect that clips to nothing writes nothing; for example, left 10 with right 5 after clipping.
  if (left >= right || top >= bottom) return;
  const Pixel value = converted<Pixel>(color);
  // For 4-byte pixels from left 2 to right 10, span is 8 pixels times 4, which is 32 bytes.
  const std::size_t span = static_cast<std::size_t>(right - left) * sizeof(Pixel);
  const auto row_at = [&](A_long y) {
    return data + static_cast<std::ptrdiff_t>(y) * rowbytes +
           static_cast<std::ptrdiff_t>(left) * sizeof(Pixel);
  };
  unsigned char byte = 0;
  if (OneByteValue(value, byte)) {
    // The rows are contiguous only when the span equals the row bytes, meaning there is no padding
    // and the rect covers the full width. Example: width 100 at 4 bytes, rowbytes 400, so one
    // memset of 400 times the row count.
    if (span == static_cast<std::size_t>(rowbytes)) {
      std::memset(row_at(top), byte, span * static_cast<std::size_t>(bottom - top));
    } else {
      for (A_long y = top; y < bottom; ++y) std::memset(row_at(y), byte, span);
    }
    return;
  }
  // The converted value is written once into the first row, and each later row copies those span
  // bytes, which stop at right and never reach the padding.
  Pixel* first = reinterpret_cast<Pixel*>(row_at(top));
  std::fill(first, first + (right - left), value);
  for (A_long y = top + 1; y < bottom; ++y) std::memcpy(row_at(y), first, span);
}

void fill_rows(PixelDepth depth, std::byte* data, A_long rowbytes, A_long width, A_long height,
               const PF_Pixel& color, const PF_Rect* rect) noexcept {
  // visit_depth chooses the Pixel type that matches the runtime depth.
  visit_depth(depth, [&]<typename Pixel>() { fill_rows<Pixel>(data, rowbytes, width, height, color, rect); });
}

}  // namespace

PF_Pixel16 to_pixel16(const PF_Pixel& color) noexcept {
  const auto scale = [](A_u_char v) { return sampling::convert_channel<A_u_short>(v); };
  return {scale(color.alpha), scale(color.red), scale(color.green), scale(color.blue)};
}

PF_PixelFloat to_pixel_float(const PF_Pixel& color) noexcept {
  const auto scale = [](A_u_char v) { return sampling::convert_channel<PF_FpShort>(v); };
  return {scale(color.alpha), scale(color.red), scale(color.green), scale(color.blue)};
}

PF_Err check_world_size(A_long width, A_long height, PixelDepth depth, A_long row_padding) noexcept {
  // The negative cases are rejected first, so the 64-bit arithmetic below only sees nonnegative
  // values.
  if (width < 0 || height < 0 || row_padding < 0) return PF_Err_BAD_CALLBACK_PARAM;
  // Example: width 1000, padding 24 and 4-byte pixels give 4096 row bytes. A height of 1048576
  // gives exactly 2^32 and passes, while one more row exceeds kMaxWorldBytes.
  const std::int64_t rowbytes =
      (std::int64_t{width} + row_padding) * static_cast<std::int64_t>(bytes_per_pixel(depth));
  if (rowbytes > std::numeric_limits<A_long>::max()) return PF_Err_OUT_OF_MEMORY;
  // Both factors are below 2^31, so the product cannot overflow.
  if (rowbytes * height > kMaxWorldBytes) return PF_Err_OUT_OF_MEMORY;
  return PF_Err_NONE;
}

WorldBuffer::WorldBuffer(A_long width, A_long height, PixelDepth depth, A_long row_padding)
    : depth_(depth), width_(width), height_(height), row_padding_(row_padding), rowbytes_(0), world_{} {
  if (const PF_Err error = check_world_size(width, height, depth, row_padding); error != PF_Err_NONE) {
    throw WorldSizeError(error, "world size refused: " + std::to_string(width) + " x " +
                                    std::to_string(height) + " with padding " + std::to_string(row_padding));
  }
  // check_world_size has already shown that this product fits in A_long.
  rowbytes_ = static_cast<A_long>((width + row_padding) * static_cast<A_long>(bytes_per_pixel(depth)));
  // With zero width or height, pixels_ stays empty and the record's data is null.
  if (width > 0 && height > 0) {
    // Every byte, padding included, starts at zero.
    pixels_ = allocate_zeroed(static_cast<std::size_t>(rowbytes_) * static_cast<std::size_t>(height));
  }
  // Allocated even for an empty world, so every world has its own identity address.
  identity_ = std::make_unique<char>();

  // Only 16-bit adds PF_WorldFlag_DEEP; other depths carry only PF_WorldFlag_WRITEABLE.
  world_.world_flags = PF_WorldFlag_WRITEABLE | (depth == PixelDepth::k16Bit ? PF_WorldFlag_DEEP : 0);
  world_.data = reinterpret_cast<PF_PixelPtr>(pixels_.get());
  world_.rowbytes = rowbytes_;
  world_.width = width;
  world_.height = height;
  world_.extent_hint = {0, 0, width, height};
  world_.platform_ref = identity_.get();
  world_.pix_aspect_ratio = {1, 1};
}

void WorldBuffer::clear_padding() noexcept {
  // An empty world, or one without padding, has no padding bytes to clear.
  if (pixels_ == nullptr || row_padding_ == 0) return;
  const std::size_t row_pixels = static_cast<std::size_t>(width_) * bytes_per_pixel(depth_);
  // Example: width 10, padding 2 and 4-byte pixels give 48 row bytes, 40 of pixels and 8 of
  // padding per row.
  const std::size_t padding = static_cast<std::size_t>(rowbytes_) - row_pixels;
  for (A_long y = 0; y < height_; ++y) {
    std::memset(pixels_.get() + static_cast<std::ptrdiff_t>(y) * rowbytes_ + row_pixels, 0, padding);
  }
}

WorldBuffer::~WorldBuffer() = default;

// depth_ is copied rather than reset; the source loses its identity, so describes is false for it
// from then on.
WorldBuffer::WorldBuffer(WorldBuffer&& other) noexcept
    : depth_(other.depth_),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      row_padding_(std::exchange(other.row_padding_, 0)),
      rowbytes_(std::exchange(other.rowbytes_, 0)),
      pixels_(std::move(other.pixels_)),
      identity_(std::move(other.identity_)),
      world_(std::exchange(other.world_, PF_EffectWorld{})) {}

WorldBuffer& WorldBuffer::operator=(WorldBuffer&& other) noexcept {
  // The self-move guard keeps a world from emptying itself.
  if (this != &other) {
    depth_ = other.depth_;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    row_padding_ = std::exchange(other.row_padding_, 0);
    rowbytes_ = std::exchange(other.rowbytes_, 0);
    pixels_ = std::move(other.pixels_);
    identity_ = std::move(other.identity_);
    world_ = std::exchange(other.world_, PF_EffectWorld{});
  }
  return *this;
}

void WorldBuffer::fill(const PF_Pixel& color, const PF_Rect* rect) noexcept {
  // An empty world has no pixels, so fill does nothing.
  if (pixels_) fill_rows(depth_, pixels_.get(), rowbytes_, width_, height_, color, rect);
}

void WorldBuffer::check_pixel_type(PixelDepth requested) const {
  if (requested != depth_) throw std::logic_error("pixel type does not match the world's depth");
}

}  // namespace host
