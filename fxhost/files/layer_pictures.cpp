/*
 * Serves one layer's picture for each render frame. The constructor checks the files and keeps a
 * copy of the frames. Open then reads the first picture, or opens the movie, settles how its rate
 * maps to the render's and checks that it holds every wanted frame. Picture hands back the still
 * picture, reads a sequence file, or goes through MovieFrame. MovieFrame shares one reader and a
 * small store of decoded frames under a mutex. SourceFrame turns a render frame into a file frame
 * by conforming the rate first and applying the offset after.
 */
#include "fxhost/files/layer_pictures.h"

#include <algorithm>
#include <cstdio>

#include "fxhost/core/input_error.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/frames/layer_time.h"
#include "host/world_convert.h"

namespace fxhost {
namespace {

// The frames `frames` read from the file, as a text for messages: "12" or "12-71".
std::string SpanText(int first, int last) {
  // One frame gives "12"; a span gives "12-71".
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string RateText(double rate) {
  char text[32];
  // %.6g keeps six significant digits and drops trailing zeros, so 23.976023976 prints "23.976"
  // and 25.0 prints "25".
  std::snprintf(text, sizeof text, "%.6g", rate);
  return text;
}

}  // namespace

LayerPictures::LayerPictures(LayerSource source, std::span<const int> frames, std::string_view what,
                             std::size_t keep, std::uint64_t max_bytes, double render_rate,
                             bool frame_for_frame)
    : source_(std::move(source)),
      what_(what),
      max_bytes_(max_bytes),
      render_rate_(render_rate),
      frame_for_frame_(frame_for_frame),
      keep_(keep) {
  // CheckLayerFiles throws when any file is missing. frames must not be empty, because
  // frames.front() is read without a check.
  files_ = CheckLayerFiles(source_, frames, what_);
  first_frame_ = frames.front();
  frames_.assign(frames.begin(), frames.end());
}

void LayerPictures::Open() {
  // A view of the copy made in the constructor, so the caller's span need not outlive the
  // constructor.
  const std::span<const int> frames = frames_;
  if (source_.kind != LayerSource::Kind::kMovie) {
    // Files, sequences and the test card load their first frame directly; LoadLayer writes the
    // colour space through the pointer.
    first_.emplace(LoadLayer(source_, first_frame_, std::nullopt, max_bytes_, &colour_space_));
    return;
  }
  try {
    movie_ = std::make_unique<MovieReader>(source_.path, max_bytes_);
  } catch (const InputError& e) {
    // The prefix puts the layer's name (what_) on the reader's message.
    throw InputError(what_ + ": " + e.what());
  }
  const double movie_rate = movie_->frame_rate();
  if (RatesDiffer(render_rate_, movie_rate)) {
    const std::string rates = what_ + ": \"" + source_.path + "\" plays at " + RateText(movie_rate) +
                              " fps, the render at " + RateText(render_rate_);
    // movie_rate_ stays 0 here, so SourceFrame applies only the offset.
    if (frame_for_frame_) {
      AddFileNote(rates + ": it is read frame for frame (--layer-rate-mode frames), " +
                  (movie_rate > render_rate_ ? "slower" : "faster") + " than it plays");
    } else {
      // A nonzero movie_rate_ is what makes SourceFrame convert render time to movie time.
      movie_rate_ = movie_rate;
      const int last = *std::max_element(frames.begin(), frames.end());
      AddFileNote(rates + ": it is read at the render's time (render frame " + std::to_string(last) +
                  " shows its frame " + std::to_string(SourceFrame(last)) +
                  "; --layer-rate-mode frames reads it frame for frame)");
    }
  }
  // wanted_ is ordered, so begin() and rbegin() give the lowest and highest file frames;
  // MovieFrame also uses it to decide which frames on the way are worth keeping.
  for (int frame : frames) wanted_.insert(SourceFrame(frame));
  const int count = movie_->frame_count();
  // For example, a movie of 60 frames with wanted frames 10 to 71 throws "has 60 frames (0-59),
  // the render reads its frames 10-71 (...)".
  if (*wanted_.begin() < 0 || *wanted_.rbegin() >= count) {
    throw InputError(what_ + ": \"" + source_.path + "\" has " + std::to_string(count) + " frames (0-" +
                     std::to_string(count - 1) + "), the render reads its frames " +
                     SpanText(*wanted_.begin(), *wanted_.rbegin()) + " (" + std::to_string(frames.size()) +
                     " frames" + (source_.offset != 0 ? ", offset " + std::to_string(source_.offset) : "") +
                     ")");
  }
  colour_space_ = movie_->colour_space();
  // movie_ is already set, so this goes through MovieFrame rather than the first_ shortcut in
  // Picture.
  first_.emplace(Picture(first_frame_));
}

bool LayerPictures::still() const {
  // Sequences and movies change from frame to frame.
  return source_.kind == LayerSource::Kind::kFile || source_.kind == LayerSource::Kind::kTestCard;
}

host::WorldBuffer LayerPictures::Still(host::PixelDepth depth) const {
  // The test card is drawn again in the requested depth. A file's picture is copied in its own
  // depth, and depth is not used.
  return source_.kind == LayerSource::Kind::kTestCard ? LoadLayer(source_, first_frame_, depth, max_bytes_)
                                                      : host::convert_world(*first_, first_->depth());
}

host::WorldBuffer LayerPictures::Picture(int frame) {
  // The second test lets a sequence reuse the frame that Open already read instead of reading it
  // again.
  if (still() || (frame == first_frame_ && !movie_ && first_))
    return host::convert_world(*first_, first_->depth());
  // A sequence reads its file for that frame. nullopt keeps the file's own depth.
  if (!movie_) return LoadLayer(source_, frame, std::nullopt, max_bytes_);
  try {
    return MovieFrame(SourceFrame(frame));
  } catch (const InputError& e) {
    throw InputError(what_ + ": " + e.what());
  }
}

int LayerPictures::SourceFrame(int frame) const {
  // For example, with no conform and offset +5, render frame 10 reads file frame 15.
  return FileFrameFor(source_, movie_rate_ > 0 ? FrameAtRenderTime(frame, render_rate_, movie_rate_) : frame);
}

host::WorldBuffer LayerPictures::MovieFrame(int movie_frame) {
  // The single reader and kept_ are both shared by the workers, so every movie access happens
  // under this lock.
  std::lock_guard lock(mutex_);
  if (auto kept = kept_.find(movie_frame); kept != kept_.end()) {
    // extract removes the entry, so each kept frame is handed out only once; a second request for
    // it decodes it again.
    return std::move(kept_.extract(kept).mapped());
  }
  // Decode forward to a frame a little ahead, keeping the frames on the way that the render reads.
  const int position = movie_->position();
  // Only short forward jumps are decoded here. With position 10 and keep_ 4, targets 11 to 15
  // qualify. Targets further ahead or behind go to Frame.
  if (movie_frame > position && movie_frame - position <= static_cast<int>(keep_) + 1) {
    for (int decoded = position; decoded < movie_frame;) {
      decoded = movie_->DecodeNext();
      // A negative value means nothing was decoded, so control falls through to Frame.
      if (decoded < 0) break;
      if (decoded == movie_frame) return movie_->Held();
      // Only frames the render reads are kept, and at most keep_ of them, which bounds the memory
      // used by frames waiting for workers.
      if (wanted_.contains(decoded) && kept_.size() < keep_) kept_.emplace(decoded, movie_->Held());
    }
  }
  return movie_->Frame(movie_frame);
}

}  // namespace fxhost
