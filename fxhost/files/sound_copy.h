#pragma once
// Copies a part of a movie's sound into a movie being written, packet by packet as the pictures' packets
// are written, so that the two interleave and nothing waits in memory. PCM is cut to the very sample;
// other codecs keep the packets that overlap the part, their times shifted so that the first frame's
// time is the sound's time 0.

extern "C" {
#include <libavformat/avformat.h>
}

#include <functional>
#include <memory>

#include "fxhost/files/movie_audio.h"

namespace fxhost {

class SoundCopy {
 public:
  // Opens the sound of `span.movie` and adds its stream to `out` (before its header is written). Throws
  // std::runtime_error with the reason when the movie cannot be read or `out` cannot take the sound.
  SoundCopy(const SoundSpan& span, AVFormatContext& out);
  ~SoundCopy();
  SoundCopy(const SoundCopy&) = delete;
  SoundCopy& operator=(const SoundCopy&) = delete;

  // Hands `write` the sound's packets (ready for `out`) that start before `seconds` of the output.
  // Throws std::runtime_error when the movie cannot be read.
  void WriteUntil(double seconds, const std::function<void(AVPacket&)>& write);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace fxhost
