#pragma once
// Frames of a movie file (anything FFmpeg's libraries decode: mp4, mov, mkv, ProRes, ...), read exactly
// by number. Frame N is the N-th frame the movie shows, counted from 0: its frames in the order of
// their time stamps as the demuxer presents them (what an edit list leaves out is not there; clips
// joined into one stream, whose time stamps start again, follow one another; a variable frame rate
// changes nothing). Reading frames in order decodes forward; any other jump seeks to the key frame
// before it and decodes forward to it, so every frame is exact whatever order it is asked in. A frame
// the decoder flags as damaged is an error, not a picture; a display matrix's quarter turns are applied
// as players apply them (with a note).
// The build without image files (ZELKRA_IMAGE_FILES off) reads no movies.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/world_buffer.h"

namespace fxhost {

// Whether `path` names a movie by its extension (.mov, .mp4, .mkv, .avi, .webm, .mxf, ...; any case).
bool IsMovieFile(const std::filesystem::path& path);

class MovieReader {
 public:
  // Opens the movie, counts its frames as the demuxer presents them (reading its packets, not decoding
  // them) and decodes its first frame. Throws InputError naming the file when it cannot be read or
  // holds no video, and MemoryBudgetError, from the stream's header before any frame is decoded, when
  // decoding its frames would take more than `max_bytes`.
  explicit MovieReader(const std::filesystem::path& path, std::uint64_t max_bytes = UINT64_MAX);
  ~MovieReader();
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  int frame_count() const;
  // The frames per second the movie plays at (29.97002997... for 30000/1001); 0 when it does not say.
  double frame_rate() const;
  int width() const;
  int height() const;
  // host::PixelDepth::k8Bit for sources of 8 bits per channel, host::PixelDepth::k16Bit for deeper ones (10-
  // and 12-bit ProRes, ...).
  host::PixelDepth depth() const;
  // The space a movie written by fxhost names in its metadata; else by its transfer tag: "Rec709" for
  // the video curve of BT.709, BT.601 and BT.2020, "linear" for a linear one, and "sRGB" otherwise
  // (untagged video: its values as they are shown). A PQ or HLG transfer is refused when the movie is
  // opened (InputError). Pixels are converted to RGB with the matrix and range the movie tags (BT.601's
  // matrix when it names none, as FFmpeg does).
  const std::string& colour_space() const;
  // The movie's colour tags, named: "BT.709 primaries, BT.709 transfer, BT.709 matrix, limited range";
  // "" when it has none or names its space in its metadata. Primaries are named, not converted.
  const std::string& colour_tags() const;
  // The primaries it tags, by FFmpeg's name ("bt709", "bt2020"); "" when it tags none or names its
  // space in its metadata.
  const std::string& primaries() const;

  // The frame `index` (0 .. frame_count() - 1) as straight RGBA in depth(); sources without alpha are
  // opaque. Throws InputError naming the file and the frame when it cannot be decoded. Not thread-safe.
  host::WorldBuffer Frame(int index);

  // Decodes the frame after the one last returned or decoded, when it is near: for readers that keep
  // frames decoded on the way (see LayerPictures). The index of the frame now held, or -1 at the end.
  int DecodeNext();
  // The frame held now (the last one decoded), as Frame() returns it.
  host::WorldBuffer Held() const;
  // The index of the frame held now (-1 before any).
  int position() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace fxhost
