// Movies in a build without image files: every movie is unreadable, with a message that says why.

#include "fxhost/core/input_error.h"
#include "fxhost/files/movie_reader.h"

namespace fxhost {

bool IsMovieFile(const std::filesystem::path&) {
  return false;  // every file is read as an image file, which this build refuses with its own message
}

struct MovieReader::State {};

MovieReader::MovieReader(const std::filesystem::path& path, std::uint64_t) {
  throw InputError("\"" + path.string() + "\": this fxhost is built without movies (use the test card)");
}
MovieReader::~MovieReader() = default;
int MovieReader::frame_count() const {
  return 0;
}
double MovieReader::frame_rate() const {
  return 0;
}
int MovieReader::width() const {
  return 0;
}
int MovieReader::height() const {
  return 0;
}
host::PixelDepth MovieReader::depth() const {
  return host::PixelDepth::k8Bit;
}
const std::string& MovieReader::colour_space() const {
  static const std::string kNone;
  return kNone;
}
const std::string& MovieReader::colour_tags() const {
  return colour_space();
}
const std::string& MovieReader::primaries() const {
  return colour_space();
}
host::WorldBuffer MovieReader::Frame(int) {
  return host::WorldBuffer(0, 0, host::PixelDepth::k8Bit);
}
int MovieReader::DecodeNext() {
  return -1;
}
host::WorldBuffer MovieReader::Held() const {
  return host::WorldBuffer(0, 0, host::PixelDepth::k8Bit);
}
int MovieReader::position() const {
  return -1;
}

}  // namespace fxhost
