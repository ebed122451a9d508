#pragma once
// Whether the input layer's sound goes into the output, and which part of it: the part under the
// frames rendered, when the output is a movie that plays them one after another at the layer's rate.

#include <span>
#include <string>

#include "fxhost/cli/cli.h"
#include "fxhost/files/movie_audio.h"
#include "fxhost/files/output_spec.h"

namespace fxhost {

// The sound for `output` of the run's `frames` (none unless the input layer is a movie with sound).
// When the layer has sound that the output will not carry (image files, a GIF, a container that does
// not take its codec, frames that skip or play at another rate), `note` says so; --no-audio leaves it
// out without a note.
SoundSpan PlanSound(const Options& options, std::span<const int> frames, const OutputSpec& output,
                    std::string& note);

}  // namespace fxhost
