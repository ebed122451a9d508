#pragma once
// A picture's pixels as files and encoders take them: the channels red, green, blue (and alpha) one
// after another, 16-bit values on the files' 0..65535 rather than the host's 0..32768.

#include <cstddef>
#include <cstdint>

#include "fxhost/core/frame_rows.h"

namespace fxhost {

// 16-bit file values (0..65535) to the host's 0..32768 and back, each rounded to nearest. Host to file to
// host is exact for every host value, so 16-bit PNG and TIFF round trips of a world are exact.
std::uint16_t FileToHost16(std::uint16_t file_value);
std::uint16_t HostToFile16(std::uint16_t host_value);

// How a file holds its pixels.
struct FilePixels {
  host::PixelDepth depth = host::PixelDepth::k8Bit;  // its channels: 8-bit, 16-bit (0..65535) or float
  int channels = 4;                                  // red, green, blue, then alpha when there are 4
  bool premultiplied = false;                        // colour multiplied by alpha (float files: EXR)
  bool over_black = false;  // composited over black with opaque alpha (8-bit: JPEG, movies)
};

// The bytes of one packed row of `width` pixels.
std::size_t PackedRowBytes(int width, const FilePixels& file);

// Row `y` of `rows` into `out` (PackedRowBytes long) as `file` holds it: each channel converted to the
// file's depth by sampling::convert_channel, then 16-bit values scaled to the file's 0..65535;
// premultiplied colour multiplied by alpha in float; over black, colour multiplied by alpha (held to
// [0, 1]) in float before its conversion to 8 bits.
void PackRow(const FrameRows& rows, int y, const FilePixels& file, void* out);

}  // namespace fxhost
