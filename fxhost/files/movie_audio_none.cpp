// The build without image files reads no movies, and so no sound.
#include "fxhost/files/movie_audio.h"

namespace fxhost {

MovieSound ProbeMovieSound(const std::filesystem::path&, const std::string&) {
  return {};
}

}  // namespace fxhost
