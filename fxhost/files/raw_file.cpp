// Raw frames: the checksum's bytes in a file, for comparing builds pixel by pixel.
#include "fxhost/core/atomic_file.h"
#include "fxhost/files/image_files.h"

namespace fxhost {

void WriteRawFile(const std::filesystem::path& path, const FrameRows& rows) {
  AtomicFile file(path);
  for (int y = 0; y < rows.height; ++y) file.Write(rows.row(y), rows.row_bytes());
  file.Commit();
}

}  // namespace fxhost
