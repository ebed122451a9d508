#include "fxhost/commands/source_defaults.h"

#include <algorithm>
#include <cstdio>

#include "fxhost/files/layer_source.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/frames/frame_ranges.h"

namespace fxhost {

Options WithSourceDefaults(const Options& options, std::string& note) {
  note.clear();
  Options chosen = options;
  if (options.layer.empty() || (options.fps_given && options.frames)) return chosen;
  const LayerSource source = ParseLayerSource(options.layer, options.size);
  if (source.kind != LayerSource::Kind::kMovie && source.kind != LayerSource::Kind::kSequence) return chosen;

  // The source's own frame numbers, then the render's (frame F reads the source's F + offset).
  std::vector<int> frames;
  std::string taken;
  if (source.kind == LayerSource::Kind::kMovie) {
    MovieReader movie(source.path);
    for (int frame = 0; frame < movie.frame_count(); ++frame) frames.push_back(frame);
    if (!options.fps_given && movie.frame_rate() > 0) {
      chosen.fps = movie.frame_rate();
      char rate[32];
      std::snprintf(rate, sizeof rate, "%.6g", chosen.fps);
      taken = "--fps " + std::string(rate);
    }
  } else {
    frames = ExistingFrames(source.sequence);
  }
  std::vector<int> render;
  for (int frame : frames) {
    if (frame - source.offset >= 0) render.push_back(frame - source.offset);
  }
  if (!options.frames && !render.empty()) {
    chosen.frames = FrameRangesText(render);
    taken += (taken.empty() ? "--frames " : " and --frames ") + *chosen.frames;
  }
  if (!taken.empty())
    note = taken + " from the input layer \"" + source.text + "\" (say them to choose others)";
  return chosen;
}

}  // namespace fxhost
