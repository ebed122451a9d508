// SoundCopy and ProbeMovieSound through FFmpeg's libavformat: packets as they are coded, never decoded.
#include "fxhost/files/sound_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "fxhost/files/ffmpeg_resources.h"

namespace fxhost {
namespace {

struct InputFreer {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputFreer>;

// The movie opened and its streams found; null when it cannot be read.
InputPtr OpenMovie(const std::filesystem::path& movie) {
  AVFormatContext* opened = nullptr;
  const std::string url = "file:" + movie.string();
  if (avformat_open_input(&opened, url.c_str(), nullptr, nullptr) < 0) return nullptr;
  InputPtr input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
  return input;
}

double Seconds(std::int64_t time, AVRational base) {
  return static_cast<double>(time) * av_q2d(base);
}

double PictureRate(const AVFormatContext& input, int video) {
  if (video < 0) return 0;
  const AVStream& stream = *input.streams[video];
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

}  // namespace

MovieSound ProbeMovieSound(const std::filesystem::path& movie, const std::string& container) {
  MovieSound sound;
  const InputPtr input = OpenMovie(movie);
  if (!input) return sound;
  const int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (audio < 0) return sound;
  const AVCodecID codec = input->streams[audio]->codecpar->codec_id;
  sound.codec = avcodec_get_name(codec);
  sound.frame_rate =
      PictureRate(*input, av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0));
  const AVOutputFormat* format =
      container.empty() ? nullptr : av_guess_format(container.c_str(), nullptr, nullptr);
  sound.fits = format != nullptr && avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) == 1;
  return sound;
}

struct SoundCopy::State {
  InputPtr input;
  const AVStream* from = nullptr;
  AVStream* to = nullptr;
  double start = 0;  // the part's time span in the movie's own time, in seconds
  double end = 0;
  int sample_rate = 0;
  int block_align = 0;           // bytes of one sample of every channel; 0 for a codec not cut by sample
  AVRational base{};             // the time base of the packets handed over (one sample for PCM)
  std::int64_t next_sample = 0;  // PCM: where the next samples kept go in the output
  bool started = false;          // PCM: samples have been kept
  std::unique_ptr<AVPacket, PacketFreer> read{av_packet_alloc()};
  std::unique_ptr<AVPacket, PacketFreer> ready{av_packet_alloc()};  // the next packet to hand over
  bool has_ready = false;
  bool done = false;

  // The packet read, cut or shifted into `ready`; false when nothing of it is in the part.
  bool Take(const AVPacket& packet) {
    const std::int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (stamp == AV_NOPTS_VALUE) return false;
    const double time = Seconds(stamp, from->time_base);
    if (time >= end) {
      done = true;
      return false;
    }
    if (block_align > 0) {
      const int samples = packet.size / block_align;
      const auto at = [&](double seconds) {
        return std::clamp<std::int64_t>(std::llround((seconds - time) * sample_rate), 0, samples);
      };
      const std::int64_t first = at(start), last = at(end);
      if (first >= last) return false;
      // The first samples kept sit where they play: later than time 0 when the sound starts after the
      // first frame; the rest follow one another.
      if (!started)
        next_sample = std::max<std::int64_t>(0, std::llround((time - start) * sample_rate) + first);
      started = true;
      if (av_new_packet(ready.get(), static_cast<int>((last - first) * block_align)) < 0)
        throw std::bad_alloc();
      std::memcpy(ready->data, packet.data + first * block_align, static_cast<std::size_t>(ready->size));
      ready->pts = ready->dts = next_sample;
      ready->duration = last - first;
      next_sample += last - first;
      ready->flags = AV_PKT_FLAG_KEY;
      return true;
    }
    const double duration = Seconds(packet.duration, from->time_base);
    if (time + duration <= start) return false;
    if (av_packet_ref(ready.get(), &packet) < 0) throw std::bad_alloc();
    const std::int64_t shift = std::llround(start / av_q2d(from->time_base));
    if (ready->pts != AV_NOPTS_VALUE) ready->pts -= shift;
    if (ready->dts != AV_NOPTS_VALUE) ready->dts -= shift;
    return true;
  }

  // Reads packets until one goes into the part (`ready`), or the part or the movie ends.
  void ReadNext() {
    while (!done && !has_ready) {
      const int got = av_read_frame(input.get(), read.get());
      if (got == AVERROR_EOF) {
        done = true;
        return;
      }
      if (got < 0) throw std::runtime_error("cannot read the sound of the layer: " + AvError(got));
      if (read->stream_index == from->index) has_ready = Take(*read);
      av_packet_unref(read.get());
    }
  }
};

SoundCopy::SoundCopy(const SoundSpan& span, AVFormatContext& out) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.input = OpenMovie(span.movie);
  if (!s.input) throw std::runtime_error("cannot read the sound of \"" + span.movie.string() + "\"");
  AVFormatContext& input = *s.input;
  const int audio = av_find_best_stream(&input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  const int video = av_find_best_stream(&input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const double rate = PictureRate(input, video);
  if (audio < 0 || rate <= 0)
    throw std::runtime_error("\"" + span.movie.string() + "\" has no sound to copy");
  s.from = input.streams[audio];
  const AVCodecParameters& codec = *s.from->codecpar;
  // The frames' times are counted from the pictures' first time stamp, as the sound plays beside them.
  const AVStream& pictures = *input.streams[video];
  const double origin =
      pictures.start_time != AV_NOPTS_VALUE ? Seconds(pictures.start_time, pictures.time_base) : 0;
  s.start = origin + span.first / rate;
  s.end = origin + (span.first + span.count) / rate;
  s.sample_rate = codec.sample_rate;
  const int bits = av_get_exact_bits_per_sample(codec.codec_id);
  const bool pcm =
      bits > 0 && codec.codec_id >= AV_CODEC_ID_FIRST_AUDIO && codec.codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
  s.block_align = pcm && codec.sample_rate > 0 ? bits / 8 * codec.ch_layout.nb_channels : 0;
  s.base = s.block_align > 0 ? AVRational{1, codec.sample_rate} : s.from->time_base;
  for (unsigned i = 0; i < input.nb_streams; ++i)
    input.streams[i]->discard = static_cast<int>(i) == audio ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  // From the packet at or before the part's start (from the beginning when the movie cannot seek).
  const std::int64_t start_stamp = static_cast<std::int64_t>(std::floor(s.start / av_q2d(s.from->time_base)));
  if (av_seek_frame(&input, audio, start_stamp, AVSEEK_FLAG_BACKWARD) < 0)
    av_seek_frame(&input, audio, INT64_MIN, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);

  s.to = avformat_new_stream(&out, nullptr);
  if (s.to == nullptr) throw std::bad_alloc();
  if (avcodec_parameters_copy(s.to->codecpar, &codec) < 0) throw std::bad_alloc();
  s.to->codecpar->codec_tag = 0;
  s.to->time_base = s.base;
}

SoundCopy::~SoundCopy() = default;

void SoundCopy::WriteUntil(double seconds, const std::function<void(AVPacket&)>& write) {
  State& s = *state_;
  while (true) {
    s.ReadNext();
    if (!s.has_ready) return;
    if (Seconds(s.ready->pts != AV_NOPTS_VALUE ? s.ready->pts : s.ready->dts, s.base) >= seconds) return;
    av_packet_rescale_ts(s.ready.get(), s.base, s.to->time_base);
    s.ready->stream_index = s.to->index;
    s.has_ready = false;
    write(*s.ready);
    av_packet_unref(s.ready.get());
  }
}

}  // namespace fxhost
