#include "fxhost/files/movie_writer.h"

#include <cstdio>

namespace fxhost {

std::vector<std::string> MovieNotes(const OutputSpec& spec, int width, int height,
                                    std::span<const int> frames, double fps) {
  std::vector<std::string> notes;
  if (spec.kind != OutputKind::kMovie) return notes;
  const std::string movie = "\"" + spec.pattern + "\"";
  if (spec.movie_format == "mp4" && (width % 2 != 0 || height % 2 != 0)) {
    notes.push_back(movie + " is " + std::to_string(width + width % 2) + "x" +
                    std::to_string(height + height % 2) + ": the " + std::to_string(width) + "x" +
                    std::to_string(height) +
                    " frames are padded with black to an even size, as H.264 needs (.mov keeps any size)");
  }
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i] != frames[i - 1] + 1) {
      char rate[32];
      std::snprintf(rate, sizeof rate, "%g", fps);
      notes.push_back(movie + " plays the " + std::to_string(frames.size()) +
                      " frames listed one after another at " + rate +
                      " fps; the list skips frame numbers, so the movie is shorter than the frame range");
      break;
    }
  }
  return notes;
}

}  // namespace fxhost
