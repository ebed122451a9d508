#pragma once
// The pictures of one layer of a render, frame by frame, from whichever source the layer has: a still
// picture (a file, the test card) read once, an image sequence read per frame, or a movie decoded by
// one reader for the whole render. Movie frames that a parallel render will ask for next are kept as
// they are decoded on the way, so each is decoded once however the workers' requests interleave.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/files/layer_source.h"
#include "fxhost/files/movie_reader.h"
#include "host/world_buffer.h"

namespace fxhost {

class LayerPictures {
 public:
  // Checks that every file the render `frames` read exists. `what` names the layer in messages
  // ("--layer", "Missing Tile Layer"); `keep` is how many decoded movie frames may wait for a worker.
  // Throws InputError. `max_bytes`: what reading one picture may take (a file whose header claims
  // more is refused). `render_rate`: the render's frames per second (0: unknown); a movie at another
  // rate is read at the render's time (see layer_time.h) unless `frame_for_frame`.
  LayerPictures(LayerSource source, std::span<const int> frames, std::string_view what, std::size_t keep = 4,
                std::uint64_t max_bytes = UINT64_MAX, double render_rate = 0, bool frame_for_frame = false);

  // Reads the first picture; a movie is opened and checked to hold every frame the render reads. Throws
  // InputError. Called once, before anything below. A movie at another rate than the render's adds a
  // file note saying how it is read.
  void Open();

  // Whether every frame shows the same picture (a still file, the test card).
  bool still() const;
  // The space the layer's files are in: their metadata's or their format's (see ReadImageFile).
  const std::string& colour_space() const { return colour_space_; }
  // A movie's colour tags, named (MovieReader::colour_tags); "" for other layers. Only after Open().
  std::string colour_tags() const { return movie_ ? movie_->colour_tags() : std::string(); }
  // A movie's primaries tag (MovieReader::primaries); "" for other layers. Only after Open().
  std::string primaries() const { return movie_ ? movie_->primaries() : std::string(); }
  // The first frame's picture, in the file's own depth. Only after Open().
  const host::WorldBuffer& first() const { return *first_; }
  // The files the render reads (CheckLayerFiles).
  const std::vector<std::filesystem::path>& files() const { return files_; }

  // A still layer's picture for a render in `depth`: the file's in its own depth; the test card drawn in
  // `depth` (finer than an 8-bit card converted).
  host::WorldBuffer Still(host::PixelDepth depth) const;

  // The picture of render frame `frame` in the file's own depth (the test card in 8 bits).
  // Thread-safe. Throws InputError when a file cannot be read.
  host::WorldBuffer Picture(int frame);

 private:
  host::WorldBuffer MovieFrame(int movie_frame);
  // The file's frame for render frame `frame`: at the same time when the movie is conformed, then the
  // offset.
  int SourceFrame(int frame) const;

  LayerSource source_;
  std::string what_;
  std::string colour_space_;
  std::vector<std::filesystem::path> files_;
  std::optional<host::WorldBuffer> first_;
  int first_frame_ = 0;
  std::vector<int> frames_;
  std::unique_ptr<MovieReader> movie_;
  std::set<int> wanted_;  // the movie frames the render reads
  std::uint64_t max_bytes_ = UINT64_MAX;
  double render_rate_ = 0;
  bool frame_for_frame_ = false;
  double movie_rate_ = 0;  // set when the movie is read at the render's time (its rate differs)
  std::size_t keep_;
  std::mutex mutex_;
  std::map<int, host::WorldBuffer> kept_;  // movie frames decoded on the way to another, until asked for
};

}  // namespace fxhost
