#pragma once
// Reading and writing image files, through the image library (image_library.h): OpenImageIO in the build
// with image files; a build without (ZELKRA_IMAGE_FILES off) reports every file as unreadable.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fxhost/core/frame_rows.h"
#include "fxhost/core/memory_budget.h"
#include "host/world_buffer.h"

namespace fxhost {

// kRaw: the frame's bytes exactly as its checksum reads them (see frame_checksum.h), no header; written
// by every build, also without an image library, so that builds can be compared pixel by pixel.
enum class FileFormat { kPng, kTiff, kExr, kJpeg, kRaw, kDpx };

// How EXR files are written: their channels half or float, and their compression (OpenEXR's names:
// "none", "rle", "zips", "zip", "piz", "pxr24", "b44", "b44a", "dwaa", "dwab").
struct ExrSettings {
  bool half = false;
  std::string compression = "zip";
};

// The EXR settings `--exr-type` (half, float) and `--exr-compression` give, "" for their defaults.
// Throws InputError naming the option for an unknown value, or for one given when `format` is not EXR.
ExrSettings ParseExrSettings(std::string_view type, std::string_view compression, FileFormat format);

// Whether this build reads and writes image files at all.
bool ImageFilesAvailable();

// Opens what reading and writing image files needs (the image library module, see image_library.h),
// so that a run that could not write its files stops before rendering: throws InputError naming what is
// missing. Does nothing in a build without image files, whose writes fail with their own message.
void PrepareImageFiles();

// The depth a picture of `depth` is written in: PNG and DPX 8 or 16 (float as 16), TIFF and raw as it
// is, EXR float, JPEG 8.
host::PixelDepth FileDepth(FileFormat format, host::PixelDepth depth);

// The first picture of any file the image library reads, as a world in the file's own depth (8-bit files
// 8, 16-bit files 16, everything else float) with straight colour: 16-bit values are scaled to the host's
// 0..32768 as they are read, premultiplied files (EXR) are unpremultiplied, files without alpha get opaque
// alpha, grey files are spread over red, green and blue. Throws InputError naming the file when it cannot
// be read (the image library's messages in that one line), and MemoryBudgetError, from the header alone,
// when reading it would take more than `max_bytes`. `colour_space`, when given, receives the file's colour
// space: the one its metadata names when the colour configuration knows it, else the one its format
// implies (FormatColourSpace).
host::WorldBuffer ReadImageFile(const std::filesystem::path& path, std::uint64_t max_bytes = kNoMemoryLimit,
                                std::string* colour_space = nullptr);
inline host::WorldBuffer ReadImageFile(const std::filesystem::path& path, std::string* colour_space) {
  return ReadImageFile(path, kNoMemoryLimit, colour_space);
}

// Writes a raw frame (FileFormat::kRaw) from a picture's rows, written as they are, row by row (no copy
// of the frame), atomically; throws std::runtime_error naming the file on failure.
void WriteRawFile(const std::filesystem::path& path, const FrameRows& rows);

// Writes `rows` (a world, or a view of one) as `format` in FileDepth(format, ...), atomically (see
// AtomicFile): PNG and TIFF with straight (unassociated) alpha, EXR premultiplied as EXR expects, JPEG
// over black, raw frames as WriteRawFile; EXR as `exr` says. 16-bit values are scaled to the file's
// 0..65535. The pixels are
// converted a band of rows at a time: no whole copy of the frame is made. The file is tagged with
// `colour_space` when one is given (the pixels are written as they are). Throws std::runtime_error
// naming the file when it cannot be written.
void WriteImageFile(const std::filesystem::path& path, const FrameRows& rows, FileFormat format,
                    std::string_view colour_space = {}, const ExrSettings& exr = {});

}  // namespace fxhost
