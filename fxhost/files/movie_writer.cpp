/*
 * Picks the codec a movie is written with from a fixed table, and builds the notes that tell the
 * user how the movie will differ from the frames rendered. MovieCodecFor scans the table for rows
 * of the spec's container, and MovieNotes calls it before checking three things in turn: padding
 * to an even size, GIF frame times, and gaps in the frame list. The notes are text only; nothing
 * is written or encoded here.
 */
#include "fxhost/files/movie_writer.h"

#include <cmath>
#include <cstdio>

#include "fxhost/core/input_error.h"

namespace fxhost {

namespace {

// The longest time a GIF shows a frame, in hundredths of a second: the 16 bits the format keeps it in.
constexpr double kGifLongestFrameTime = 65535;

// Each row follows MovieCodec's field order: name, container, encoder, profile, pixel format,
// alpha, even width, even height. The order of rows matters, since an empty codec name selects the
// first row of its container.
constexpr MovieCodec kMovieCodecs[] = {
    // The first of each container is its default.
    {"prores_4444", "mov", "prores_ks", "4444", "yuva444p10le", true, false, false},
    {"prores_4444xq", "mov", "prores_ks", "4444xq", "yuva444p10le", true, false, false},
    {"prores_422hq", "mov", "prores_ks", "hq", "yuv422p10le", false, true, false},
    {"prores_422", "mov", "prores_ks", "standard", "yuv422p10le", false, true, false},
    {"dnxhr_sq", "mov", "dnxhd", "dnxhr_sq", "yuv422p", false, true, false},
    {"dnxhr_hq", "mov", "dnxhd", "dnxhr_hq", "yuv422p", false, true, false},
    {"dnxhr_hqx", "mov", "dnxhd", "dnxhr_hqx", "yuv422p10le", false, true, false},
    {"dnxhr_444", "mov", "dnxhd", "dnxhr_444", "yuv444p10le", false, false, false},
    {"h264", "mp4", "libx264", "", "yuv420p", false, true, true},
    {"gif", "gif", "gif", "", "pal8", false, false, false},
};

}  // namespace

const MovieCodec& MovieCodecFor(const OutputSpec& spec, std::string_view name) {
  std::string names;
  for (const MovieCodec& codec : kMovieCodecs) {
    if (codec.container != spec.movie_format) continue;
    // An empty name returns the first matching row; a name the container lacks falls through,
    // having collected every name that container does take for the message.
    if (name.empty() || name == codec.name) return codec;
    names += (names.empty() ? "" : ", ") + std::string(codec.name);
  }
  throw InputError("--codec \"" + std::string(name) + "\": a ." + spec.movie_format +
                   " movie is written with " + names);
}

std::vector<std::string> MovieNotes(const OutputSpec& spec, int width, int height,
                                    std::span<const int> frames, double fps, std::string_view codec_name) {
  std::vector<std::string> notes;
  if (spec.kind != OutputKind::kMovie) return notes;
  const std::string movie = "\"" + spec.pattern + "\"";
  const MovieCodec& codec = MovieCodecFor(spec, codec_name);
  // Worked example: 1921x1081 frames with h264 (both flags set) become 1922x1082; with dnxhr_sq
  // (even width only) they become 1922x1081.
  const int padded_width = codec.even_width ? width + width % 2 : width;
  const int padded_height = codec.even_height ? height + height % 2 : height;
  if (padded_width != width || padded_height != height) {
    notes.push_back(movie + " is " + std::to_string(padded_width) + "x" + std::to_string(padded_height) +
                    ": the " + std::to_string(width) + "x" + std::to_string(height) +
                    " frames are padded with black to an even size, as " + codec.name +
                    " needs (ProRes 4444 keeps any size)");
  }
  char rate[32];
  std::snprintf(rate, sizeof rate, "%g", fps);
  // A GIF keeps each frame's time in whole hundredths of a second, at most 65535 of them, and players
  // show a time under 2/100 s as 1/10 s.
  if (std::string_view(codec.container) == "gif") {
    // Worked examples: 25 fps gives 4 hundredths, whole, so no note; 24 fps gives 4.1667, noted as
    // playing only on average; 60 fps gives 1.667, under 2; 0.001 fps gives 100000, beyond the
    // limit.
    const double hundredths = 100.0 / fps;
    // Half a hundredth of margin lets a time just above the limit pass without a note.
    if (hundredths > kGifLongestFrameTime + 0.5) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", 1.0 / fps);
      notes.push_back(movie + " shows each frame for 655.35 s, not " + seconds + " s as " + rate +
                      " fps would: a GIF keeps no longer frame time");
    } else if (hundredths < 2.0) {
      notes.push_back(movie + " cannot play at " + rate +
                      " fps: a GIF's frame times under 2/100 s are shown as 1/10 s by most players "
                      "(rates that divide 100, such as 50, 25 or 20, play exactly)");
    } else if (std::abs(hundredths - std::round(hundredths)) > 1e-9) {
      notes.push_back(movie + " plays " + rate +
                      " fps only on average: a GIF keeps frame times in whole hundredths of a second, so "
                      "its frames show for uneven times (rates that divide 100, such as 50, 25 or 20, play "
                      "exactly)");
    }
  }
  // For frames {1, 2, 4}, 4 is not 2 + 1, so one note is added and the loop stops at the first
  // gap.
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i] != frames[i - 1] + 1) {
      notes.push_back(movie + " plays the " + std::to_string(frames.size()) +
                      " frames listed one after another at " + rate +
                      " fps; the list skips frame numbers, so the movie is shorter than the frame range");
      break;
    }
  }
  return notes;
}

}  // namespace fxhost
