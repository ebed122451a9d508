/*
 * Fills in --fps and --frames from the input layer when the command line leaves them open. Movies
 * and image sequences supply their frame numbers, shifted back by the layer's offset, and a movie
 * also supplies its rate when --fps is absent. When --fps is given without --frames and differs
 * from the movie's rate, the frames are found by render time instead. `note` names whatever was
 * taken.
 */
#include "fxhost/commands/source_defaults.h"

#include <algorithm>
#include <cstdio>

#include "fxhost/files/layer_source.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/frames/frame_ranges.h"
#include "fxhost/frames/layer_time.h"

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
    if (options.fps_given && !options.frames && !options.layers_frame_for_frame &&
        RatesDiffer(options.fps, movie.frame_rate())) {
      // Read at the render's time: the render frames whose time falls within the movie.
      std::vector<int> render;
      // The loop ends at the first render frame that maps past the movie's last frame. Frames that
      // map below 0 are skipped, but the loop keeps going.
      for (int frame = 0;; ++frame) {
        const long long shown =
            static_cast<long long>(FrameAtRenderTime(frame, options.fps, movie.frame_rate())) + source.offset;
        if (shown >= movie.frame_count()) break;
        if (shown >= 0) render.push_back(frame);
      }
      // When no render frame falls inside the movie, --frames stays unset and no note is given.
      if (!render.empty()) {
        chosen.frames = FrameRangesText(render);
        note = "--frames " + *chosen.frames + " from the input layer \"" + source.text +
               "\", its length at --fps (say them to choose others)";
      }
      return chosen;
    }
    for (int frame = 0; frame < movie.frame_count(); ++frame) frames.push_back(frame);
    // A movie rate of 0 or below is not taken, so options.fps stays as it was.
    if (!options.fps_given && movie.frame_rate() > 0) {
      chosen.fps = movie.frame_rate();
      char rate[32];
      // Six significant digits are used only for the note; chosen.fps keeps the full rate.
      std::snprintf(rate, sizeof rate, "%.6g", chosen.fps);
      taken = "--fps " + std::string(rate);
    }
  } else {
    frames = ExistingFrames(source.sequence);
  }
  std::vector<int> render;
  // Render frame = source frame − offset. With an offset of 10, source frames 8 to 12 give render
  // frames 0 to 2, and 8 and 9 are dropped.
  for (int frame : frames) {
    if (frame - source.offset >= 0) render.push_back(frame - source.offset);
  }
  if (!options.frames && !render.empty()) {
    chosen.frames = FrameRangesText(render);
    // The " and " joiner is used only when --fps was taken as well, so the note reads as one
    // phrase.
    taken += (taken.empty() ? "--frames " : " and --frames ") + *chosen.frames;
  }
  if (!taken.empty())
    note = taken + " from the input layer \"" + source.text + "\" (say them to choose others)";
  return chosen;
}

}  // namespace fxhost
