#include "fxhost/files/colour.h"

namespace fxhost {

std::string FormatColourSpace(FileFormat format, host::PixelDepth depth) {
  switch (format) {
    case FileFormat::kExr:
      return std::string(kLinear);
    case FileFormat::kTiff:
    case FileFormat::kRaw:
      return std::string(depth == host::PixelDepth::kFloat ? kLinear : kSrgb);
    case FileFormat::kPng:
    case FileFormat::kJpeg:
    case FileFormat::kDpx:
      break;
  }
  return std::string(kSrgb);
}

}  // namespace fxhost
