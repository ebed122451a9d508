#include "fxhost/commands/frame_sink.h"

#include <atomic>
#include <stdexcept>

#include "fxhost/core/frame_rows.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/movie_writer.h"

namespace fxhost {
namespace {

// The rendered picture in the output's colour space, in float.
host::WorldBuffer OutputPicture(const host::WorldBuffer& world, const RenderColour& colour) {
  return ConvertColour(RowsOfWorld(world), colour.working, colour.output, host::PixelDepth::kFloat);
}

class NullSink final : public FrameSink {
 public:
  std::string Deliver(const host::WorldBuffer&, std::size_t, int) override { return {}; }
};

// A file per frame, each written by one of the functions below, chosen once for the run.
using WriteFrameFile = void (*)(const std::filesystem::path& path, const host::WorldBuffer& world,
                                const OutputSpec& output, const RenderColour& colour);

// Raw files: the world's bytes as they are, in the working space.
void WriteRaw(const std::filesystem::path& path, const host::WorldBuffer& world, const OutputSpec&,
              const RenderColour&) {
  WriteRawFile(path, RowsOfWorld(world));
}

// Image files from the world's rows, when the output's colour space is the working space.
void WriteImage(const std::filesystem::path& path, const host::WorldBuffer& world, const OutputSpec& output,
                const RenderColour& colour) {
  WriteImageFile(path, RowsOfWorld(world), output.format, colour.output, output.exr);
}

// Image files converted from the working space to the output's.
void WriteConvertedImage(const std::filesystem::path& path, const host::WorldBuffer& world,
                         const OutputSpec& output, const RenderColour& colour) {
  WriteImageFile(path, OutputPicture(world, colour), output.format, colour.output, output.exr);
}

class FileSink final : public FrameSink {
 public:
  FileSink(const OutputSpec& output, const RenderColour& colour, WriteFrameFile write)
      : output_(output), colour_(colour), write_(write) {}
  std::string Deliver(const host::WorldBuffer& world, std::size_t, int frame) override {
    const std::filesystem::path path = OutputPathFor(output_, frame);
    write_(path, world, output_, colour_);
    return path.string();
  }

 private:
  const OutputSpec& output_;
  const RenderColour& colour_;
  WriteFrameFile write_;
};

// Movie frames, each written by one of the functions below, chosen once for the run.
using WriteMovieFrame = void (*)(MovieWriter& movie, std::size_t index, const host::WorldBuffer& world,
                                 const RenderColour& colour);

// From the world's rows, when the output's colour space is the working space.
void WriteMovieRows(MovieWriter& movie, std::size_t index, const host::WorldBuffer& world,
                    const RenderColour&) {
  movie.WriteFrame(index, RowsOfWorld(world));
}

// Converted to the output's colour space a band of rows at a time as the encoder takes them.
void WriteConvertedMovieFrame(MovieWriter& movie, std::size_t index, const host::WorldBuffer& world,
                              const RenderColour& colour) {
  movie.WriteFrame(index, host::PixelDepth::kFloat, [&](const TakeBand& take) {
    ConvertColourBands(RowsOfWorld(world), colour.working, colour.output, take);
  });
}

// One movie of all the frames; it is written only when every frame is. Its frames keep the size of the
// first: a frame of another size (a layer whose pictures change size) fails, and with it the movie.
class MovieSink final : public FrameSink {
 public:
  explicit MovieSink(const RenderPlan& plan)
      : colour_(plan.colour),
        movie_name_(Quoted(plan.output.pattern)),
        width_(plan.width),
        height_(plan.height),
        movie_(plan.output,
               MovieSettings{plan.width, plan.height, plan.options.fps, plan.colour.output, plan.jobs,
                             plan.options.codec, plan.options.crf, plan.colour.output_primaries, plan.sound}),
        write_(plan.colour.output_converts ? WriteConvertedMovieFrame : WriteMovieRows) {}
  std::string Deliver(const host::WorldBuffer& world, std::size_t index, int frame) override {
    if (world.width() != width_ || world.height() != height_) {
      size_changed_ = true;
      throw std::runtime_error(movie_name_ + ": frame " + std::to_string(frame) + " is " +
                               SizeText(world.width(), world.height()) + ", but the movie's frames are " +
                               SizeText(width_, height_) +
                               ": a movie keeps one frame size (write an image sequence for frames that "
                               "change size)");
    }
    write_(movie_, index, world, colour_);
    return {};
  }
  bool failed() const override { return size_changed_ || movie_.failed(); }
  void FrameFailed() override { movie_.Abandon(); }
  std::string Finish(std::size_t done, std::size_t failed, bool stopped) override {
    // No movie: its temporary file goes with the writer, and no frame is in a movie.
    if (stopped) return "no movie written: the run was stopped";
    if (failed != 0 && !movie_.failed())
      return "no movie written: " + std::to_string(failed) + " of " + std::to_string(done) + " frames failed";
    try {
      movie_.Finish(done);
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

 private:
  static std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
  }

  const RenderColour& colour_;
  const std::string movie_name_;
  const int width_;
  const int height_;
  std::atomic<bool> size_changed_ = false;  // no new frame starts once one came in another size
  MovieWriter movie_;
  WriteMovieFrame write_;
};

}  // namespace

std::string FrameSink::Finish(std::size_t, std::size_t, bool) {
  return {};
}

std::unique_ptr<FrameSink> MakeFrameSink(const RenderPlan& plan) {
  switch (plan.output.kind) {
    case OutputKind::kNull:
      return std::make_unique<NullSink>();
    case OutputKind::kMovie:
      return std::make_unique<MovieSink>(plan);
    case OutputKind::kImages:
      break;
  }
  const WriteFrameFile write = plan.output.format == FileFormat::kRaw ? WriteRaw
                               : plan.colour.output_converts          ? WriteConvertedImage
                                                                      : WriteImage;
  return std::make_unique<FileSink>(plan.output, plan.colour, write);
}

}  // namespace fxhost
