/*
 * Decides whether a render's output carries the input movie layer's sound, and which stretch of
 * it. The cheap tests on options and output kind come first, then the layer is parsed, and only
 * then is the movie probed. After the probe has found sound, each refusal explains itself in
 * `note`; every earlier refusal returns an empty span with no note.
 */
#include "fxhost/commands/sound_plan.h"

#include <cmath>
#include <cstdio>

#include "fxhost/core/quoted.h"
#include "fxhost/files/layer_source.h"

namespace fxhost {

SoundSpan PlanSound(const Options& options, std::span<const int> frames, const OutputSpec& output,
                    std::string& note) {
  if (options.no_audio || output.kind == OutputKind::kNull || frames.empty()) return {};
  const LayerSource layer = ParseLayerSource(options.layer, options.size);
  if (layer.kind != LayerSource::Kind::kMovie) return {};
  const bool movie = output.kind == OutputKind::kMovie;
  const MovieSound sound = ProbeMovieSound(layer.path, movie ? output.movie_format : "");
  // An empty codec is treated as no sound, so nothing is planned and no note is given.
  if (sound.codec.empty()) return {};
  const std::string lead = "the sound of " + Quoted(layer.text) + " is not written: ";
  if (!movie) {
    note = lead + "image files hold none (write a .mov or .mp4 for it)";
    return {};
  }
  if (!sound.fits) {
    note = lead + "a ." + output.movie_format + " movie does not take " + sound.codec +
           (output.movie_format == "mp4" ? " as it is (write a .mov for it)" : " as it is");
    return {};
  }
  // The frames must follow one another: [4,5,6] passes, while [4,6,7] stops at 6 because it is not
  // 4 + 1.
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i] != frames[i - 1] + 1) {
      note = lead + "the frames listed skip frame numbers, so the sound would not stay in step with them";
      return {};
    }
  }
  // The rates must agree within one millionth of the layer's rate: at 24 fps the render may run
  // from 23.999976 to 24.000024. A layer rate of 0 or below never agrees.
  if (sound.frame_rate <= 0 || std::abs(options.fps - sound.frame_rate) > 1e-6 * sound.frame_rate) {
    char rates[96];
    std::snprintf(rates, sizeof rates, "the movie plays at %g fps, the layer's frames at %g fps", options.fps,
                  sound.frame_rate);
    note = lead + rates + ", so the sound would not stay in step with them";
    return {};
  }
  // The span starts at the layer's file frame under the first rendered frame and covers one frame
  // per rendered frame.
  return SoundSpan{layer.path, FileFrameFor(layer, frames.front()), static_cast<int>(frames.size())};
}

}  // namespace fxhost
