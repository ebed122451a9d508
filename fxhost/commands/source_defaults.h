#pragma once
// What a render takes from its input layer when the command line leaves it open: without --fps a
// movie's own frame rate (exact N*1000/1001 rates kept); without --frames every frame of a movie or an
// image sequence (after the layer's frame offset). Still images and the test card change nothing.

#include <string>

#include "fxhost/cli/cli.h"

namespace fxhost {

// `options` with the defaults its input layer gives; `note` is set to one line saying which were
// taken ("" when none). Throws InputError when the movie cannot be read.
Options WithSourceDefaults(const Options& options, std::string& note);

}  // namespace fxhost
