/*
 * Computes a frame's CRC-32 by feeding each row's bytes to ContinueCrc32 in turn from the top row
 * down, then formats it with the frame number, bits per channel and size into one checksum line.
 */
#include "fxhost/frames/frame_checksum.h"

#include <bit>
#include <cstdio>

#include "fxhost/frames/crc32.h"

namespace fxhost {
namespace {

std::string ChecksumLine(int frame, host::PixelDepth depth, int width, int height, std::uint32_t crc) {
  char line[96];
  // The 96-byte buffer is ample for this format: four ints and eight hex digits.
  std::snprintf(line, sizeof line, "%d, %d, %dx%d, 0x%08x", frame, host::bits_per_channel(depth), width,
                height, static_cast<unsigned>(crc));
  return line;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t crc) {
  return ContinueCrc32(crc, bytes.data(), bytes.size());
}

std::uint32_t FrameCrc(const FrameRows& rows) {
  // The rows' bytes are the checksum's bytes only where values are stored little-endian.
  static_assert(std::endian::native == std::endian::little, "frame rows are read as little-endian bytes");
  std::uint32_t crc = 0;
  // Each row is fed separately, with only row_bytes() bytes, so the CRC runs on across rows as it
  // would over one unpadded buffer.
  for (int y = 0; y < rows.height; ++y) crc = ContinueCrc32(crc, rows.row(y), rows.row_bytes());
  return crc;
}

std::string FrameChecksumLine(int frame, const FrameRows& rows) {
  return ChecksumLine(frame, rows.depth, rows.width, rows.height, FrameCrc(rows));
}

}  // namespace fxhost
