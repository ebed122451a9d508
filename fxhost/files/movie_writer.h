#pragma once
// Movies written in-process through FFmpeg's libraries: each rendered frame is converted to the codec's
// pixels on the thread that rendered it and handed to one encoder thread, which encodes the frames in
// movie order while later frames render. A frame that arrives early waits in a small buffer keyed by
// its index (a frame or two per job); its worker waits while the buffer is full. The movie is written
// under a hidden temporary name beside it and renamed when complete; a failure leaves nothing behind.
// - .mp4: H.264, 4:2:0, over black; an odd width or height is padded by one black pixel (H.264 needs
//   even sizes); --crf sets its quality;
// - .mov: ProRes 4444 with alpha (straight, 10 bits), any size; or with --codec ProRes 4444 XQ, 422 HQ
//   or 422, or DNxHR (SQ, HQ, HQX, 444), those without alpha over black, 4:2:2 ones padded to an even
//   width;
// - .gif: one palette for the whole movie, over black.
// A .mov or .mp4 may carry a layer's sound beside the frames (see SoundCopy), interleaved with them.
// .mp4 and .mov are converted to YUV with the Rec.709 matrix (limited range) and carry their colour
// tags (matrix, primaries, transfer, range) by the output's colour space: sRGB and Rec709 material
// Rec.709 primaries with its own transfer, linear material a linear transfer; the space's name is
// written as container metadata (see kMovieColourSpaceKey), which fxhost reads back.
// The movie plays its frames one after another at the run's rate (exactly N*1000/1001 for NTSC rates
// such as 29.97), whatever frame numbers they had.
// The build without image files (ZELKRA_IMAGE_FILES off) writes no movies.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/core/frame_rows.h"
#include "fxhost/files/movie_audio.h"
#include "fxhost/files/output_spec.h"

namespace fxhost {

// A codec a movie can be written with (--codec), as FFmpeg names its parts.
struct MovieCodec {
  const char* name;       // as --codec takes it: "prores_4444", "h264", ...
  const char* container;  // the movie's extension without the dot: "mov", "mp4", "gif"
  const char* encoder;    // FFmpeg's encoder
  const char* profile;    // the encoder's "profile" option, "" for none
  const char* pixels;     // FFmpeg's pixel format the encoder takes
  bool alpha;             // keeps straight alpha; else the frames are put over black
  bool even_width;        // chroma is shared by two columns (and rows): an odd size is padded by black
  bool even_height;
};

// The codec `name` for `spec`'s container, or its default ("" : ProRes 4444 for .mov, H.264 for .mp4).
// Throws InputError naming the codecs the container takes when it takes no codec of that name.
const MovieCodec& MovieCodecFor(const OutputSpec& spec, std::string_view name);

struct MovieSettings {
  int width = 0;  // the frames' size; the movie's may be padded (see MovieNotes)
  int height = 0;
  double fps = 24;
  std::string colour_space = "sRGB";  // the space the frames' values are in, for the colour tags
  int jobs = 1;                       // how many frames render at once
  std::string codec;                  // --codec, "" for the container's default
  int crf = -1;                       // H.264's constant rate factor (0-51), -1 for its default (23)
  // The primaries the frames' values are on, by FFmpeg's name ("bt2020"); "" for those of the space
  // (Rec.709's for the built-in spaces).
  std::string primaries;
  SoundSpan sound;  // the sound copied beside the frames, none when its movie is empty
};

class MovieWriter {
 public:
  // Makes the movie's folder when it is missing, opens the encoder and the temporary file. Throws
  // InputError naming the movie when either cannot be made: before any frame renders.
  MovieWriter(const OutputSpec& spec, const MovieSettings& settings);
  ~MovieWriter();  // without a Finish that succeeded: no movie, no temporary file
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // Hands over the `index`-th frame of the movie (0, 1, 2, ... in the movie's order): composited over
  // black for .mp4 and .gif, with alpha for .mov. Called from any thread; waits while the frame is too
  // far ahead of the encoder. Throws std::runtime_error "cannot write MOVIE: REASON" once encoding has
  // failed; does nothing once the movie is abandoned.
  // 8-bit frames of a .mov go from the rows to the encoder's pixels without a copy of the frame in between.
  void WriteFrame(std::size_t index, const FrameRows& rows);
  // The same frame handed over a band of rows of `depth` at a time (a frame converted as it is
  // written, see ConvertColourBands): no whole copy of it is made before the encoder's pixels.
  void WriteFrame(std::size_t index, host::PixelDepth depth, const FrameBands& bands);

  // No movie after all (a frame failed, the run was stopped): frames waiting are let go, later ones are
  // dropped.
  void Abandon();

  // Whether encoding or writing has failed: WriteFrame and Finish then throw.
  bool failed() const;

  // Encodes what is left of the first `count` frames, completes the file and renames it into place.
  // Throws std::runtime_error "cannot write MOVIE: REASON" on any failure.
  void Finish(std::size_t count);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// What the movie will do differently from the frames rendered, one line each for the user: padding to
// an even size, frame numbers that are not consecutive played one after another.
std::vector<std::string> MovieNotes(const OutputSpec& spec, int width, int height,
                                    std::span<const int> frames, double fps, std::string_view codec = {});

}  // namespace fxhost
