#pragma once
// The sound of a movie layer, for a movie output: what it holds, and which part of it goes with the
// frames rendered. The sound is copied as it is coded (no decoding, nothing lost), so it goes only into
// a container that takes its codec: PCM and AAC into .mov, AAC into .mp4.
// The build without image files (ZELKRA_IMAGE_FILES off) finds no sound in any movie.

#include <filesystem>
#include <string>

namespace fxhost {

struct MovieSound {
  std::string codec;      // FFmpeg's name of its codec ("pcm_s24le", "aac"); "" when the movie has none
  bool fits = false;      // the output's container takes that codec as it is
  double frame_rate = 0;  // the rate of the movie's pictures, which place the sound (0 when unknown)
};

// What sound `movie` holds, and whether a movie of `container` ("mov", "mp4", "gif"; "" for none) takes
// it. A file that cannot be read has none (reading its pictures says why).
MovieSound ProbeMovieSound(const std::filesystem::path& movie, const std::string& container);

// The sound that goes with a movie's frames: what plays under its frames first .. first + count - 1
// (the movie's own frame numbers, counted from 0, by the time of its pictures' stream).
struct SoundSpan {
  std::filesystem::path movie;  // empty: no sound
  int first = 0;
  int count = 0;
};

}  // namespace fxhost
