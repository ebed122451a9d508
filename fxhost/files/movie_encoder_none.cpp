// Movies in a build without image files: none is written, with a message that says why.

#include "fxhost/core/input_error.h"
#include "fxhost/files/movie_writer.h"

namespace fxhost {

struct MovieWriter::State {};

MovieWriter::MovieWriter(const OutputSpec& spec, const MovieSettings&) {
  throw InputError("--output \"" + spec.pattern + "\": this fxhost is built without movies");
}
MovieWriter::~MovieWriter() = default;
void MovieWriter::WriteFrame(std::size_t, const FrameRows&) {}
void MovieWriter::WriteFrame(std::size_t, host::PixelDepth, const FrameBands&) {}
void MovieWriter::Abandon() {}
bool MovieWriter::failed() const {
  return false;
}
void MovieWriter::Finish(std::size_t) {}

}  // namespace fxhost
