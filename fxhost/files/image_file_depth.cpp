#include "fxhost/files/image_files.h"

namespace fxhost {

host::PixelDepth FileDepth(FileFormat format, host::PixelDepth depth) {
  switch (format) {
    case FileFormat::kPng:
    case FileFormat::kDpx:
      return depth == host::PixelDepth::k8Bit ? host::PixelDepth::k8Bit : host::PixelDepth::k16Bit;
    case FileFormat::kTiff:
    case FileFormat::kRaw:
      return depth;
    case FileFormat::kExr:
      return host::PixelDepth::kFloat;
    case FileFormat::kJpeg:
      break;
  }
  return host::PixelDepth::k8Bit;
}

}  // namespace fxhost
