// MovieWriter through FFmpeg's libraries (libavcodec, libavformat, libswscale, and libavfilter for the
// GIF's palette): the only file of fxhost that encodes.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/folders.h"
#include "fxhost/core/input_error.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/ffmpeg_resources.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/movie_writer.h"
#include "fxhost/files/sound_copy.h"
#include "fxhost/frames/stop_signals.h"
#include "fxhost/frames/time_base.h"

namespace fxhost {
namespace {

struct FormatFreer {
  void operator()(AVFormatContext* f) const {
    if (f->pb != nullptr) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct GraphFreer {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

struct ColourTags {
  AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
  AVColorSpace matrix = AVCOL_SPC_BT709;
};

// Rec.709 primaries for the spaces built on them. sRGB material is tagged with the Rec.709 transfer, as
// video of it is (ProRes has no code for sRGB's own, and players show both alike); linear material
// with a linear transfer. Any other space keeps the Rec.709 matrix the pixels were converted with and
// says nothing of primaries and transfer.
ColourTags ColourTagsFor(std::string_view space) {
  // By name alone: the built-in spaces' names, any case, need no colour configuration.
  auto is = [&](std::string_view name) {
    return std::equal(space.begin(), space.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  ColourTags tags;
  if (is(kSrgb) || is("Rec709")) {
    tags.primaries = AVCOL_PRI_BT709;
    tags.transfer = AVCOL_TRC_BT709;
  } else if (is(kLinear)) {
    tags.primaries = AVCOL_PRI_BT709;
    tags.transfer = AVCOL_TRC_LINEAR;
  }
  return tags;
}

// The last error FFmpeg's libraries logged on this thread: what an encoder that refuses to open says.
thread_local std::string t_logged_error;
void KeepLoggedError(void* /*context*/, int level, const char* format, va_list arguments) {
  if (level > AV_LOG_ERROR) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  std::string_view line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  if (!line.empty()) t_logged_error = line;
}

// How the scaler converts RGB to YUV at the same size.
constexpr int kScaleFlags = SWS_BICUBIC;

// A frame in the encoder's input pixels, `width` x `height`.
FramePtr NewFrame(AVPixelFormat format, int width, int height) {
  FramePtr frame(av_frame_alloc());
  if (!frame) throw std::bad_alloc();
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
  return frame;
}

}  // namespace

struct MovieWriter::State {
  std::string name;  // the movie, quoted, for messages
  const MovieCodec* codec = nullptr;
  AVPixelFormat encoder_pixels = AV_PIX_FMT_NONE;
  bool palette = false;  // GIF: RGB through the palette filter, not YUV
  MovieSettings settings;
  int coded_width = 0, coded_height = 0;
  ColourTags tags;
  AVRational time_base{};
  std::unique_ptr<AtomicFile> file;
  std::unique_ptr<AVFormatContext, FormatFreer> format;
  std::unique_ptr<AVCodecContext, CodecFreer> encoder;
  std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
  AVStream* stream = nullptr;
  std::unique_ptr<SoundCopy> sound;  // the layer's sound, written as far as the frames are
  // The GIF's palette is made from every frame: they pass through FFmpeg's palettegen and paletteuse.
  std::unique_ptr<AVFilterGraph, GraphFreer> graph;
  AVFilterContext* graph_in = nullptr;
  AVFilterContext* graph_out = nullptr;

  std::mutex spares_mutex;
  std::vector<FramePtr> spares;  // frames the encoder is done with, for the next ones

  std::mutex scales_mutex;
  std::vector<std::unique_ptr<SwsContext, ScaleFreer>> scales;  // one per thread converting at once

  // The reorder buffer, shared by the workers and the encoder thread.
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::size_t, FramePtr> waiting;
  std::size_t next = 0;      // the index the encoder takes next
  std::size_t capacity = 2;  // how far ahead of `next` a frame may be handed over
  bool finishing = false;    // no frames after those waiting
  bool abandoned = false;
  std::string error;  // the first failure, as "cannot write MOVIE: REASON"
  std::thread encoder_thread;

  [[noreturn]] void Fail(const std::string& reason) const {
    throw std::runtime_error("cannot write " + name + ": " + reason);
  }
  void Check(int code, const char* what) const {
    if (code < 0) Fail(std::string(what) + ": " + AvError(code));
  }

  void Open() {
    const AVCodec* found = avcodec_find_encoder_by_name(codec->encoder);
    if (found == nullptr) Fail(std::string("this FFmpeg has no ") + codec->encoder + " encoder");
    const TimeBase time = TimeBaseForFps(settings.fps);
    time_base = AVRational{time.time_step, static_cast<int>(time.time_scale)};
    coded_width = codec->even_width ? settings.width + settings.width % 2 : settings.width;
    coded_height = codec->even_height ? settings.height + settings.height % 2 : settings.height;

    encoder.reset(avcodec_alloc_context3(found));
    if (!encoder) throw std::bad_alloc();
    AVCodecContext& c = *encoder;
    c.width = coded_width;
    c.height = coded_height;
    c.pix_fmt = encoder_pixels;
    c.time_base = time_base;
    c.framerate = av_inv_q(time_base);
    c.sample_aspect_ratio = AVRational{1, 1};
    c.thread_count = std::max(1, settings.jobs);
    if (!palette) {
      c.color_primaries = tags.primaries;
      c.color_trc = tags.transfer;
      c.colorspace = tags.matrix;
      c.color_range = AVCOL_RANGE_MPEG;
    }
    AVDictionary* options = nullptr;
    if (*codec->profile != '\0') av_dict_set(&options, "profile", codec->profile, 0);
    if (std::string_view(codec->encoder) == "prores_ks") av_dict_set(&options, "vendor", "apl0", 0);
    if (settings.crf >= 0) av_dict_set_int(&options, "crf", settings.crf, 0);

    AVFormatContext* made = nullptr;
    file->Open();  // made and locked before FFmpeg writes it by name
    const std::string url = "file:" + file->temp_path().string();
    Check(avformat_alloc_output_context2(&made, nullptr, codec->container, url.c_str()),
          "cannot start the file");
    format.reset(made);
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    t_logged_error.clear();
    const int opened = avcodec_open2(&c, found, &options);
    av_dict_free(&options);
    if (opened < 0)
      Fail(std::string(codec->name) +
           " cannot be used: " + (t_logged_error.empty() ? AvError(opened) : t_logged_error));
    stream = avformat_new_stream(format.get(), nullptr);
    if (stream == nullptr) throw std::bad_alloc();
    Check(avcodec_parameters_from_context(stream->codecpar, &c), "cannot start the stream");
    stream->time_base = time_base;
    stream->avg_frame_rate = c.framerate;
    stream->r_frame_rate = c.framerate;
    if (palette) OpenPalette();
    if (!settings.sound.movie.empty()) {
      try {
        sound = std::make_unique<SoundCopy>(settings.sound, *format);
      } catch (const std::runtime_error& e) {
        Fail(e.what());
      }
    }

    if (const int created = avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE); created < 0)
      Fail(AvError(created));
    AVDictionary* muxing = nullptr;
    // The colour tags go into the container too ('colr'), for players that read no codec headers. The
    // space's own name goes beside them, as a metadata key: the tags cannot tell sRGB from Rec709
    // material, nor name a space of a colour configuration.
    if (!palette) av_dict_set(&format->metadata, kMovieColourSpaceKey, settings.colour_space.c_str(), 0);
    av_dict_set(&muxing, "movflags",
                std::string_view(codec->container) == "mp4" ? "+faststart+write_colr+use_metadata_tags"
                                                            : "+write_colr+use_metadata_tags",
                0);
    const int header = avformat_write_header(format.get(), &muxing);
    av_dict_free(&muxing);
    Check(header, "cannot write the header");
  }

  void OpenPalette() {
    graph.reset(avfilter_graph_alloc());
    if (!graph) throw std::bad_alloc();
    char source[160];
    std::snprintf(source, sizeof source, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1",
                  coded_width, coded_height, static_cast<int>(AV_PIX_FMT_RGBA), time_base.num, time_base.den);
    Check(avfilter_graph_create_filter(&graph_in, avfilter_get_by_name("buffer"), "in", source, nullptr,
                                       graph.get()),
          "cannot make the palette");
    Check(avfilter_graph_create_filter(&graph_out, avfilter_get_by_name("buffersink"), "out", nullptr,
                                       nullptr, graph.get()),
          "cannot make the palette");
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = graph_in;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = graph_out;
    const int parsed = avfilter_graph_parse_ptr(graph.get(), "split[a][b];[a]palettegen[p];[b][p]paletteuse",
                                                &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    Check(parsed, "cannot make the palette");
    Check(avfilter_graph_config(graph.get(), nullptr), "cannot make the palette");
  }

  // A frame for the encoder's input: one it has let go of, or a new one.
  FramePtr TakeFrame(AVPixelFormat format) {
    {
      std::lock_guard lock(spares_mutex);
      if (!spares.empty()) {
        FramePtr frame = std::move(spares.back());
        spares.pop_back();
        if (frame->format == format) return frame;
      }
    }
    return NewFrame(format, coded_width, coded_height);
  }
  // Keeps `frame` for a later one when nothing else holds its pixels.
  void GiveFrame(FramePtr frame) {
    if (av_frame_is_writable(frame.get()) == 0) return;
    std::lock_guard lock(spares_mutex);
    if (spares.size() <= capacity) spares.push_back(std::move(frame));
  }

  // Throws for a frame of another size than the movie's. The sink refuses such frames with their
  // number; this guards the buffers made for the movie's size, which they would overrun, or leave in
  // part as an earlier frame had them.
  void CheckSize(int width, int height) const {
    if (width != settings.width || height != settings.height) FailSize(width, height);
  }
  [[noreturn]] void FailSize(int width, int height) const {
    Fail("a " + std::to_string(width) + "x" + std::to_string(height) + " frame in a " +
         std::to_string(settings.width) + "x" + std::to_string(settings.height) + " movie");
  }

  // Hands the bands of `bands` to `take`, each checked to follow the one before within the movie's
  // size, and checks that they fill it.
  void TakeChecked(const FrameBands& bands, const TakeBand& take) const {
    int next_row = 0;
    bands([&](int first, const FrameRows& band) {
      if (band.width != settings.width || first != next_row || band.height > settings.height - first)
        FailSize(band.width, first + band.height);
      take(first, band);
      next_row = first + band.height;
    });
    CheckSize(settings.width, next_row);
  }

  // The frame in the encoder's input pixels (RGBA over black for the GIF's palette filter).
  FramePtr Convert(host::PixelDepth depth, const FrameBands& bands) {
    // 16 bits in the files' scale (0..65535) for the scaler; float through 16 bits.
    const bool deep = !palette && codec->alpha && depth != host::PixelDepth::k8Bit;
    const bool over_black = !codec->alpha;
    const FilePixels file{deep ? host::PixelDepth::k16Bit : host::PixelDepth::k8Bit, 4, false, over_black};
    if (palette) {
      FramePtr frame = TakeFrame(AV_PIX_FMT_RGBA);
      TakeChecked(bands, [&](int first, const FrameRows& band) {
        for (int y = 0; y < band.height; ++y)
          PackRow(band, y, file,
                  frame->data[0] + static_cast<std::ptrdiff_t>(first + y) * frame->linesize[0]);
      });
      return frame;
    }
    // A frame over black is padded with opaque black to the coded size: the scaler shares a chroma
    // sample between an odd last column (or row) and the padding beside it, and must read black there
    // rather than whatever lies past the frame's rows.
    const int width = over_black ? coded_width : settings.width;
    const int height = over_black ? coded_height : settings.height;
    const std::size_t row_bytes = PackedRowBytes(width, file);
    std::vector<std::uint8_t> packed(row_bytes * static_cast<std::size_t>(height));
    TakeChecked(bands, [&](int first, const FrameRows& band) {
      for (int y = 0; y < band.height; ++y)
        PackRow(band, y, file, packed.data() + static_cast<std::size_t>(first + y) * row_bytes);
    });
    if (width != settings.width || height != settings.height) {
      const std::uint8_t opaque_black[4] = {0, 0, 0, 255};
      for (int y = 0; y < height; ++y) {
        for (int x = y < settings.height ? settings.width : 0; x < width; ++x)
          std::copy_n(opaque_black, 4, packed.data() + y * row_bytes + static_cast<std::size_t>(x) * 4);
      }
    }
    return ToYuv(packed.data(), deep ? AV_PIX_FMT_RGBA64 : AV_PIX_FMT_RGBA, static_cast<int>(row_bytes),
                 width, height);
  }

  // `pixels` (`stride` bytes from row to row, `width` x `height`, the frame's size or the coded one) in
  // the encoder's YUV, tagged.
  FramePtr ToYuv(const std::uint8_t* pixels, AVPixelFormat from, int stride, int width, int height) {
    FramePtr frame = TakeFrame(encoder_pixels);
    // Some encoders (ProRes) take the tags from each frame rather than from the encoder's settings.
    frame->color_primaries = tags.primaries;
    frame->color_trc = tags.transfer;
    frame->colorspace = tags.matrix;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (coded_width != width || coded_height != height) {
      // Black in limited range under the padding.
      const std::ptrdiff_t strides[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2],
                                         frame->linesize[3]};
      av_image_fill_black(frame->data, strides, encoder_pixels, AVCOL_RANGE_MPEG, coded_width, coded_height);
    }
    std::unique_ptr<SwsContext, ScaleFreer> scale;
    {
      std::lock_guard lock(scales_mutex);
      if (!scales.empty()) {
        scale = std::move(scales.back());
        scales.pop_back();
      }
    }
    scale.reset(sws_getCachedContext(scale.release(), width, height, from, width, height, encoder_pixels,
                                     kScaleFlags, nullptr, nullptr, nullptr));
    if (!scale) Fail("cannot convert the frame's pixels");
    // Full-range RGB to limited-range YUV with the matrix the movie is tagged with.
    const int* matrix = sws_getCoefficients(tags.matrix);
    sws_setColorspaceDetails(scale.get(), matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16);
    const std::uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(scale.get(), planes, strides, 0, height, frame->data, frame->linesize);
    std::lock_guard lock(scales_mutex);
    scales.push_back(std::move(scale));
    return frame;
  }

  // Sends `frame` (null: the end) through the encoder and writes the packets it gives.
  void Encode(AVFrame* frame) {
    Check(avcodec_send_frame(encoder.get(), frame), "cannot encode");
    while (true) {
      const int received = avcodec_receive_packet(encoder.get(), packet.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "cannot encode");
      av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The sound up to the end of this frame goes first, so that the two interleave as they are written.
      if (sound)
        WriteSoundUntil(av_q2d(stream->time_base) * static_cast<double>(packet->dts + packet->duration));
      WritePacket(*packet);
    }
  }

  void WritePacket(AVPacket& out) {
    const int written = av_interleaved_write_frame(format.get(), &out);
    // A write the file system refused shows in the file's error, perhaps only after the packet.
    if (format->pb->error < 0) Fail(AvError(format->pb->error));
    if (written < 0) Fail(AvError(written));
  }

  void WriteSoundUntil(double seconds) {
    try {
      sound->WriteUntil(seconds, [this](AVPacket& out) { WritePacket(out); });
    } catch (const std::runtime_error& e) {
      if (std::string_view(e.what()).starts_with("cannot write")) throw;  // already names the movie
      Fail(e.what());
    }
  }

  // The palette's frames that are ready (all of them once the end went in) to the encoder.
  void EncodeFromPalette() {
    FramePtr out(av_frame_alloc());
    while (true) {
      const int got = av_buffersink_get_frame(graph_out, out.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      Check(got, "cannot make the palette");
      Encode(out.get());
      av_frame_unref(out.get());
    }
  }

  void EncodeInOrder(FramePtr frame) {
    frame->pts = static_cast<std::int64_t>(next);
    if (graph) {
      Check(av_buffersrc_add_frame(graph_in, frame.get()), "cannot make the palette");
      EncodeFromPalette();
    } else {
      Encode(frame.get());
      GiveFrame(std::move(frame));
    }
  }

  // The encoder thread: the frames in index order, until finishing and none is left.
  void RunEncoder() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return abandoned || finishing || waiting.contains(next); });
      if (abandoned) return;
      const auto found = waiting.find(next);
      if (found == waiting.end()) return;  // finishing, nothing more in order
      FramePtr frame = std::move(found->second);
      waiting.erase(found);
      lock.unlock();
      try {
        EncodeInOrder(std::move(frame));
      } catch (const std::bad_alloc&) {
        lock.lock();
        error = "cannot write " + name + ": out of memory";
        changed.notify_all();
        return;
      } catch (const std::exception& e) {
        lock.lock();
        error = e.what();
        changed.notify_all();
        return;
      }
      lock.lock();
      ++next;
      changed.notify_all();
    }
  }

  // Whether frames are still wanted: not once the movie is abandoned; throws once encoding has failed.
  bool Wanted() {
    std::lock_guard lock(mutex);
    if (!error.empty()) throw std::runtime_error(error);
    return !abandoned;
  }

  // Puts the `index`-th frame in the reorder buffer, once it is near enough to the encoder's.
  void Hand(std::size_t index, FramePtr frame) {
    std::unique_lock lock(mutex);
    // Frames before this one may never come when the run is stopped: a stop lets the wait go.
    while (!abandoned && error.empty() && index >= next + capacity && StopSignals::Received() == 0)
      changed.wait_for(lock, std::chrono::milliseconds(100));
    if (abandoned || StopSignals::Received() != 0) return;
    if (!error.empty()) throw std::runtime_error(error);
    waiting.emplace(index, std::move(frame));
    lock.unlock();
    changed.notify_all();
  }

  void StopEncoder() {
    {
      std::lock_guard lock(mutex);
      finishing = true;
    }
    changed.notify_all();
    if (encoder_thread.joinable()) encoder_thread.join();
  }
};

MovieWriter::MovieWriter(const OutputSpec& spec, const MovieSettings& settings)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.name = "\"" + spec.pattern + "\"";
  s.codec = &MovieCodecFor(spec, settings.codec);
  s.encoder_pixels = av_get_pix_fmt(s.codec->pixels);
  s.palette = s.encoder_pixels == AV_PIX_FMT_PAL8;
  if (settings.crf >= 0 && std::string_view(s.codec->encoder) != "libx264")
    throw InputError("--crf sets the quality of H.264 (.mp4), not of " + std::string(s.codec->name));
  s.settings = settings;
  s.tags = ColourTagsFor(settings.colour_space);
  if (const int primaries = av_color_primaries_from_name(settings.primaries.c_str());
      !settings.primaries.empty() && primaries >= 0) {
    s.tags.primaries = static_cast<AVColorPrimaries>(primaries);
  }
  s.capacity = static_cast<std::size_t>(std::max(1, settings.jobs)) + 1;
  static std::once_flag quiet;
  // Failures are reported as messages: the libraries' own log is kept, not printed.
  std::call_once(quiet, [] { av_log_set_callback(KeepLoggedError); });
  const std::filesystem::path movie(spec.pattern);
  try {
    MakeFoldersFor(std::span(&movie, 1));
    s.file = std::make_unique<AtomicFile>(movie);
    s.Open();
  } catch (const std::runtime_error& e) {
    throw InputError(e.what());
  }
  s.encoder_thread = std::thread([&s] { s.RunEncoder(); });
}

MovieWriter::~MovieWriter() {
  Abandon();
  if (state_->encoder_thread.joinable()) state_->encoder_thread.join();
}

void MovieWriter::WriteFrame(std::size_t index, const FrameRows& rows) {
  State& s = *state_;
  if (!s.Wanted()) return;
  s.CheckSize(rows.width, rows.height);
  if (!s.palette && s.codec->alpha && rows.depth == host::PixelDepth::k8Bit) {
    // 8-bit rows go to the scaler as they are: alpha, red, green, blue bytes.
    s.Hand(index, s.ToYuv(reinterpret_cast<const std::uint8_t*>(rows.data), AV_PIX_FMT_ARGB,
                          static_cast<int>(rows.stride), rows.width, rows.height));
    return;
  }
  s.Hand(index, s.Convert(rows.depth, [&rows](const TakeBand& take) { take(0, rows); }));
}

void MovieWriter::WriteFrame(std::size_t index, host::PixelDepth depth, const FrameBands& bands) {
  State& s = *state_;
  if (!s.Wanted()) return;
  s.Hand(index, s.Convert(depth, bands));
}

void MovieWriter::Abandon() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.abandoned = true;
    s.waiting.clear();
  }
  s.changed.notify_all();
}

bool MovieWriter::failed() const {
  std::lock_guard lock(state_->mutex);
  return !state_->error.empty();
}

void MovieWriter::Finish(std::size_t count) {
  State& s = *state_;
  s.StopEncoder();
  if (!s.error.empty()) throw std::runtime_error(s.error);
  if (s.abandoned) s.Fail("the movie was abandoned");
  if (s.next != count) s.Fail(std::to_string(count - s.next) + " frames did not arrive");
  if (s.graph) {
    s.Check(av_buffersrc_add_frame(s.graph_in, nullptr), "cannot make the palette");
    s.EncodeFromPalette();
  }
  s.Encode(nullptr);
  if (s.sound) s.WriteSoundUntil(HUGE_VAL);
  const int trailer = av_write_trailer(s.format.get());
  if (trailer < 0) s.Fail(AvError(s.format->pb->error < 0 ? s.format->pb->error : trailer));
  if (s.format->pb->error < 0) s.Fail(AvError(s.format->pb->error));
  if (const int closed = avio_closep(&s.format->pb); closed < 0) s.Fail(AvError(closed));
  s.file->Commit();
}

}  // namespace fxhost
