// The filter's gap picture: a PNG or JPEG file decoded into the plug-in's 8-bit pixels (alpha, red,
// green, blue, straight colour), as the values are stored in the file (no colour conversion).
// Decoded with libpng and libjpeg, small libraries fit to run inside another program's process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pf_basic_types.h"

// A decoded picture never has more than this many pixels, nor a side longer than kGapPictureMaxSide:
// 32 Mi pixels (128 MiB), e.g. 8192 x 4096. A larger file is refused before its pixels are read.
inline constexpr std::uint64_t kGapPictureMaxPixels = std::uint64_t{1} << 25;
inline constexpr std::uint32_t kGapPictureMaxSide = 16384;

struct GapPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<PF_Pixel> pixels;  // row-major, width x height
};

// Decodes the file at path (PNG or JPEG, told by its first bytes). Only a regular file is read: a FIFO
// or a device is never waited on. On failure returns false with a short reason in *error ("cannot be
// opened: ...", "is a directory", "is not a regular file", "is not a PNG or JPEG picture", the decoder's
// message, a picture cut short among them, a size beyond the limits) and leaves *picture empty. Never throws
// for a bad file; allocation failure (std::bad_alloc) is the caller's.
bool LoadGapPicture(const std::string& path, GapPicture* picture, std::string* error);
