/*
 * Writes one rendered frame where the output spec says and records its checksum line in the
 * result. Image output gets a file per frame, raw or encoded, whose path goes into result.output.
 * Movie output receives the frame by its index in the shot. Any other kind gets only the checksum.
 */
#include "fxhost/commands/frame_output.h"

#include "fxhost/files/frame_rows.h"
#include "fxhost/files/image_files.h"
#include "fxhost/frames/frame_checksum.h"

namespace fxhost {

void DeliverFrame(const host::WorldBuffer& world, int frame, std::size_t index, const OutputSpec& output,
                  MovieWriter* movie, FrameResult& result, std::string_view colour_space) {
  const FrameRows rows = RowsOfWorld(world);
  result.checksum = FrameChecksumLine(frame, rows);
  if (output.kind == OutputKind::kImages) {
    const std::filesystem::path path = OutputPathFor(output, frame);
    if (output.format == FileFormat::kRaw) {
      WriteRawFile(path, rows);
    } else {
      WriteImageFile(path, rows, output.format, colour_space, output.exr);
    }
    result.output = path.string();
  } else if (output.kind == OutputKind::kMovie) {
    // movie must be non-null whenever the output kind is a movie.
    movie->WriteFrame(index, rows);
  }
}

}  // namespace fxhost
