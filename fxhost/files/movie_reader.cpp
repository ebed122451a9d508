// Movies through FFmpeg's libraries (libavformat, libavcodec, libswscale): the only file of fxhost that
// uses them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fxhost/core/frame_rows.h"
#include "fxhost/core/image_size.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/ffmpeg_resources.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/movie_reader.h"

namespace fxhost {
namespace {

constexpr std::array<std::string_view, 17> kMovieExtensions{".mov", ".mp4", ".m4v",  ".mkv", ".webm", ".avi",
                                                            ".mxf", ".mpg", ".mpeg", ".ts",  ".mts",  ".m2ts",
                                                            ".flv", ".wmv", ".ogv",  ".y4m", ".3gp"};

// A jump forward of at most this many frames decodes forward instead of seeking.
constexpr int kDecodeForward = 48;

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

}  // namespace

bool IsMovieFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kMovieExtensions.begin(), kMovieExtensions.end(), extension) != kMovieExtensions.end();
}

namespace {

// One video packet of the movie, in the order the demuxer gives them (decode order).
struct MoviePacket {
  std::int64_t pts = AV_NOPTS_VALUE;  // presentation time stamp (the decode one when there is none)
  std::int64_t dts = AV_NOPTS_VALUE;
  std::int64_t pos = -1;  // byte position in the file, -1 when unknown
  bool key = false;
  int segment = 0;     // time stamps start again in a new segment (clips joined into one stream)
  int presented = -1;  // its frame number: its place in the order the movie shows its frames
};

// Where pixel (x, y) of a width x height picture lands when it is turned by `quarter_turns` clockwise
// quarter turns.
struct Turn {
  int quarter_turns, width, height;
  std::pair<int, int> operator()(int x, int y) const {
    switch (quarter_turns) {
      case 1:
        return {height - 1 - y, x};
      case 2:
        return {width - 1 - x, height - 1 - y};
      case 3:
        return {y, width - 1 - x};
      default:
        return {x, y};
    }
  }
};

// `scaled` (RGBA or RGBA64, the files' scale, `width` pixels a row without padding) into a world of
// Pixel's depth on the host's scale, turned by `quarter_turns`.
template <typename Pixel>
host::WorldBuffer WorldOfScaled(const std::vector<std::uint8_t>& scaled, int width, int height,
                                int quarter_turns) {
  using T = decltype(Pixel::alpha);
  const bool sideways = quarter_turns % 2 != 0;
  host::WorldBuffer world(sideways ? height : width, sideways ? width : height,
                          host::PixelTraits<Pixel>::kDepth);
  const WritableRows rows(world);
  const Turn turn{quarter_turns, width, height};
  const auto host_value = [](T v) -> T {
    if constexpr (std::is_same_v<T, std::uint16_t>) {
      return FileToHost16(v);
    } else {
      return v;
    }
  };
  for (int y = 0; y < height; ++y) {
    const auto* rgba = reinterpret_cast<const T*>(scaled.data()) + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, rgba += 4) {
      const auto [tx, ty] = turn(x, y);
      rows.pixels<Pixel>(ty)[tx] =
          Pixel{host_value(rgba[3]), host_value(rgba[0]), host_value(rgba[1]), host_value(rgba[2])};
    }
  }
  return world;
}

// How a colour tag is named in notes: the standards by their usual names, others by FFmpeg's.
std::string PrimariesName(AVColorPrimaries primaries) {
  switch (primaries) {
    case AVCOL_PRI_BT709:
      return "BT.709";
    case AVCOL_PRI_SMPTE170M:
    case AVCOL_PRI_BT470BG:
      return "BT.601";
    case AVCOL_PRI_BT2020:
      return "BT.2020";
    default:
      return av_color_primaries_name(primaries) != nullptr ? av_color_primaries_name(primaries) : "unknown";
  }
}
std::string TransferName(AVColorTransferCharacteristic transfer) {
  switch (transfer) {
    case AVCOL_TRC_BT709:
      return "BT.709";
    case AVCOL_TRC_SMPTE170M:
      return "BT.601";
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
      return "BT.2020";
    case AVCOL_TRC_IEC61966_2_1:
      return "sRGB";
    case AVCOL_TRC_SMPTE2084:
      return "PQ (SMPTE ST 2084)";
    case AVCOL_TRC_ARIB_STD_B67:
      return "HLG (ARIB STD-B67)";
    default:
      return av_color_transfer_name(transfer) != nullptr ? av_color_transfer_name(transfer) : "unknown";
  }
}
std::string MatrixName(AVColorSpace matrix) {
  switch (matrix) {
    case AVCOL_SPC_BT709:
      return "BT.709";
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_BT470BG:
      return "BT.601";
    case AVCOL_SPC_BT2020_NCL:
      return "BT.2020";
    default:
      return av_color_space_name(matrix) != nullptr ? av_color_space_name(matrix) : "unknown";
  }
}

// The colour tags of a decoded frame as one text ("BT.709 primaries, BT.709 transfer, BT.709 matrix,
// limited range"), each tag left out where the movie does not say it; "" for a movie that says none.
std::string TagsText(const AVFrame& f) {
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (f.color_primaries != AVCOL_PRI_UNSPECIFIED) add(PrimariesName(f.color_primaries) + " primaries");
  if (f.color_trc != AVCOL_TRC_UNSPECIFIED) add(TransferName(f.color_trc) + " transfer");
  if (f.colorspace != AVCOL_SPC_UNSPECIFIED && f.colorspace != AVCOL_SPC_RGB)
    add(MatrixName(f.colorspace) + " matrix");
  // The range alone is no tag worth a note: every decoder says it.
  if (!text.empty() && f.color_range != AVCOL_RANGE_UNSPECIFIED)
    add(f.color_range == AVCOL_RANGE_JPEG ? "full range" : "limited range");
  return text;
}

// The space of a movie that names none but tags its transfer: the video curve (BT.601's, BT.709's and
// BT.2020's are one curve) is "Rec709", a linear one "linear", anything else "sRGB" (values as shown).
std::string SpaceOfTransfer(AVColorTransferCharacteristic transfer) {
  switch (transfer) {
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M:
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
      return "Rec709";
    case AVCOL_TRC_LINEAR:
      return "linear";
    default:
      return "sRGB";
  }
}

}  // namespace

struct MovieReader::State {
  std::string name;  // the file, quoted, for messages
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecFreer> codec;
  std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
  mutable std::unique_ptr<SwsContext, ScaleFreer> scale;
  int stream = -1;

  // The movie's frames as the demuxer presents them, counted before anything is decoded: every video
  // packet but those an edit list leaves out, in presentation order (time stamp order within each
  // segment, segments in file order). Frame N is the N-th of them, whatever the frame rate or its gaps.
  std::vector<MoviePacket> packets;  // decode order
  std::vector<int> shown;            // frame number -> index in `packets`
  std::vector<int> key_before;       // index in `packets` -> the last key packet at or before it
  std::unordered_map<std::int64_t, int> by_position;  // byte position -> index in `packets`
  std::unordered_map<std::int64_t, int> by_pts;       // time stamp -> index (one segment only)
  std::unordered_set<std::int64_t> left_out;          // byte positions of packets an edit list leaves out
  bool byte_seek = false;                   // positions are known, unique, and the container seeks by them
  std::int64_t first_dts = AV_NOPTS_VALUE;  // of the first packet, left out or not
  bool several_segments = false;            // the time stamps start again somewhere

  int frame_count = 0;
  AVRational frame_rate{};  // the stream's average rate (else its base rate); 0/0 when it says neither
  host::PixelDepth depth = host::PixelDepth::k8Bit;
  std::string colour_space = "sRGB";
  std::string colour_tags;  // as TagsText gives them
  std::string primaries;    // FFmpeg's name of the primaries tag, "" for none
  int quarter_turns = 0;    // clockwise quarter turns that show the picture upright (its display matrix)
  int current = -1;         // the frame number of the frame in `frame`
  bool draining = false;    // the demuxer is at its end: the decoder is handing out what it holds

  [[noreturn]] void Fail(const std::string& what) const { throw InputError(name + ": " + what); }

  static constexpr int kLeftOut = -2;

  // The frame number of the frame just decoded, kLeftOut for one an edit list leaves out: found by the
  // packet it was decoded from (its byte position), else by its time stamp, else one after the last.
  int IndexOfDecoded() const {
    if (frame->pkt_pos >= 0) {
      if (const auto it = by_position.find(frame->pkt_pos); it != by_position.end())
        return packets[static_cast<std::size_t>(it->second)].presented;
      if (left_out.contains(frame->pkt_pos)) return kLeftOut;
    }
    if (!by_pts.empty() && frame->pts != AV_NOPTS_VALUE) {
      if (const auto it = by_pts.find(frame->pts); it != by_pts.end())
        return packets[static_cast<std::size_t>(it->second)].presented;
      return kLeftOut;
    }
    return current + 1;
  }

  // Decodes the next frame into `frame`: true with `current` set, false at the end of the movie.
  bool Decode() {
    while (true) {
      const int received = avcodec_receive_frame(codec.get(), frame.get());
      if (received == 0) {
        const int index = IndexOfDecoded();
        if (index == kLeftOut) continue;
        current = index;
        return true;
      }
      if (received == AVERROR_EOF) return false;
      if (received != AVERROR(EAGAIN))
        Fail("cannot decode frame " + std::to_string(current + 1) + ": " + AvError(received));
      if (draining) return false;
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        draining = true;
        avcodec_send_packet(codec.get(), nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        const int sent = avcodec_send_packet(codec.get(), packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
          Fail("cannot decode: " + AvError(sent));
      }
      av_packet_unref(packet.get());
    }
  }

  // Puts the demuxer back at the movie's first packet.
  void Rewind() {
    avcodec_flush_buffers(codec.get());
    draining = false;
    current = -1;
    // By time while the time stamps are one sequence; by the first byte when they start again (a time
    // would be found in each clip), and when the container cannot seek by time.
    const bool by_time = !several_segments && first_dts != AV_NOPTS_VALUE &&
                         av_seek_frame(format.get(), stream, first_dts, AVSEEK_FLAG_BACKWARD) >= 0;
    const bool rewound = by_time || av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0;
    if (!rewound) Fail("cannot go back to frame 0");
  }

  // Puts the demuxer at the key frame before frame `index` (at its byte position, else its time stamp
  // when the time stamps are one sequence), else at the start, and decodes the first frame there.
  void Seek(int index) {
    const MoviePacket& key = packets[static_cast<std::size_t>(
        key_before[static_cast<std::size_t>(shown[static_cast<std::size_t>(index)])])];
    avcodec_flush_buffers(codec.get());
    draining = false;
    current = -1;
    bool placed = false;
    if (!by_pts.empty() && key.dts != AV_NOPTS_VALUE) {
      placed = av_seek_frame(format.get(), stream, key.dts, AVSEEK_FLAG_BACKWARD) >= 0;
    } else if (byte_seek) {
      placed = av_seek_frame(format.get(), -1, key.pos, AVSEEK_FLAG_BYTE) >= 0;
    }
    if (!placed) Rewind();
    if (!Decode()) Fail("frame " + std::to_string(index) + " cannot be found");
    if (current > index) {  // the container placed it after the frame: from the start then
      Rewind();
      if (!Decode()) Fail("frame " + std::to_string(index) + " cannot be found");
    }
  }

  // Whether the decoder says the frame it handed out is damaged (a lost or broken reference, concealed).
  bool Damaged() const {
    return (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0 || frame->decode_error_flags != 0;
  }

  host::WorldBuffer Convert() const {
    if (Damaged()) {
      Fail("frame " + std::to_string(current) +
           " is damaged (the decoder could only conceal its errors): it is not read as a good frame");
    }
    const AVFrame& f = *frame;
    const AVPixelFormat target = depth == host::PixelDepth::k8Bit ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGBA64;
    scale.reset(sws_getCachedContext(
        scale.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width, f.height, target,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scale) Fail("cannot convert its pixel format to RGBA");
    // The frame's own colour matrix and range (BT.601 when it names none, as FFmpeg does).
    const int* matrix = sws_getCoefficients(f.colorspace);
    sws_setColorspaceDetails(scale.get(), matrix, f.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    const int bytes_per_pixel = depth == host::PixelDepth::k8Bit ? 4 : 8;
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(f.width) * f.height * bytes_per_pixel);
    std::uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {f.width * bytes_per_pixel, 0, 0, 0};
    sws_scale(scale.get(), f.data, f.linesize, 0, f.height, planes, strides);
    if (depth == host::PixelDepth::k8Bit)
      return WorldOfScaled<PF_Pixel>(scaled, f.width, f.height, quarter_turns);
    return WorldOfScaled<PF_Pixel16>(scaled, f.width, f.height, quarter_turns);
  }

  // Reads every video packet once (no decoding) to learn the frames as the movie presents them, then
  // goes back to the start.
  void IndexFrames() {
    std::int64_t last_dts = AV_NOPTS_VALUE;
    int segment = 0;
    bool every_pts = true;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
      if (packet->stream_index == stream) {
        if (first_dts == AV_NOPTS_VALUE)
          first_dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if ((packet->flags & AV_PKT_FLAG_DISCARD) != 0) {
          if (packet->pos >= 0) left_out.insert(packet->pos);
        } else {
          MoviePacket p;
          p.dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
          p.pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
          p.pos = packet->pos;
          p.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
          if (p.dts != AV_NOPTS_VALUE && last_dts != AV_NOPTS_VALUE && p.dts < last_dts) ++segment;
          if (p.dts != AV_NOPTS_VALUE) last_dts = p.dts;
          p.segment = segment;
          every_pts = every_pts && p.pts != AV_NOPTS_VALUE;
          packets.push_back(p);
        }
      }
      av_packet_unref(packet.get());
    }
    if (packets.size() > static_cast<std::size_t>(INT32_MAX)) Fail("holds too many frames");

    // Presentation order: by time stamp within each segment (decode order when some have none).
    shown.resize(packets.size());
    for (std::size_t i = 0; i < packets.size(); ++i) shown[i] = static_cast<int>(i);
    if (every_pts) {
      std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        const MoviePacket& pa = packets[static_cast<std::size_t>(a)];
        const MoviePacket& pb = packets[static_cast<std::size_t>(b)];
        return pa.segment != pb.segment ? pa.segment < pb.segment : pa.pts < pb.pts;
      });
    }
    for (std::size_t n = 0; n < shown.size(); ++n)
      packets[static_cast<std::size_t>(shown[n])].presented = static_cast<int>(n);
    key_before.resize(packets.size());
    int key = 0;
    for (std::size_t i = 0; i < packets.size(); ++i) {
      if (packets[i].key) key = static_cast<int>(i);
      key_before[i] = key;
    }

    // How a decoded frame is told: by its packet's byte position when each packet has its own, else by
    // its time stamp when they are one sequence without repeats.
    for (std::size_t i = 0; i < packets.size(); ++i) {
      if (packets[i].pos < 0 || !by_position.emplace(packets[i].pos, static_cast<int>(i)).second) {
        by_position.clear();
        break;
      }
    }
    byte_seek = !by_position.empty() && (format->iformat->flags & AVFMT_NO_BYTE_SEEK) == 0;
    if (every_pts && segment == 0) {
      for (std::size_t i = 0; i < packets.size(); ++i) {
        if (!by_pts.emplace(packets[i].pts, static_cast<int>(i)).second) {
          by_pts.clear();
          break;
        }
      }
    }
    frame_count = static_cast<int>(packets.size());
    several_segments = segment > 0;
    Rewind();
  }

  // The rotation of the display matrix, as clockwise quarter turns; a note for what is not applied.
  void ReadRotation(const AVStream* video) {
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix == nullptr) return;
    const double angle = -av_display_rotation_get(matrix);  // clockwise degrees
    if (std::isnan(angle)) return;
    const double turns = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0) / 90.0;
    const bool mirrored =
        static_cast<double>(matrix[0]) * matrix[4] - static_cast<double>(matrix[1]) * matrix[3] < 0;
    if (std::abs(turns - std::round(turns)) > 0.01 || mirrored) {
      AddFileNote(name + " asks to be shown " +
                  (mirrored ? "mirrored" : "turned by " + std::to_string(angle) + " degrees") +
                  ", which fxhost does not do: its frames are read as they are stored");
      return;
    }
    quarter_turns = static_cast<int>(std::lround(turns)) % 4;
    if (quarter_turns != 0) {
      AddFileNote(name + " is turned " + std::to_string(quarter_turns * 90) +
                  " degrees clockwise for display, as its display matrix says (as players show it)");
    }
  }
};

MovieReader::MovieReader(const std::filesystem::path& path, std::uint64_t max_bytes)
    : state_(std::make_unique<State>()) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });  // failures are reported as messages
  State& s = *state_;
  s.name = Quoted(path);
  AVFormatContext* format = nullptr;
  if (const int opened = avformat_open_input(&format, path.c_str(), nullptr, nullptr); opened < 0)
    s.Fail("cannot be read as a movie: " + AvError(opened));
  s.format.reset(format);
  if (avformat_find_stream_info(format, nullptr) < 0) s.Fail("cannot be read as a movie");
  const AVCodec* decoder = nullptr;
  s.stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s.stream < 0 || decoder == nullptr) s.Fail("holds no video that can be decoded");
  AVStream* stream = format->streams[s.stream];
  s.frame_rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;

  // What decoding takes, from the stream's header before any frame is decoded: the decoder's frames
  // (the one shown and those it keeps for reference, in the stream's own pixel format) and the picture
  // made of one.
  const AVCodecParameters& header = *stream->codecpar;
  // (A stream whose header leaves its size out is measured by its first decoded frame instead.)
  const bool sized = header.width > 0 && header.height > 0;
  if (sized && (header.width > kMaxSide || header.height > kMaxSide ||
                static_cast<long long>(header.width) * header.height > kMaxPixels)) {
    s.Fail("picture size " + std::to_string(header.width) + "x" + std::to_string(header.height) +
           " is not one fxhost renders");
  }
  const auto format_of = static_cast<AVPixelFormat>(header.format);
  const AVPixFmtDescriptor* stored = av_pix_fmt_desc_get(format_of);
  const int frame_size =
      stored != nullptr ? av_image_get_buffer_size(format_of, header.width, header.height, 1) : -1;
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
  const std::uint64_t decoded = frame_size > 0 ? static_cast<std::uint64_t>(frame_size) : pixels * 8;
  const host::PixelDepth header_depth =
      stored != nullptr && stored->comp[0].depth > 8 ? host::PixelDepth::k16Bit : host::PixelDepth::k8Bit;
  const std::uint64_t references = 2 + static_cast<std::uint64_t>(std::max(0, header.video_delay));
  if (sized) {
    CheckMemory(decoded * references + PictureBytes(header.width, header.height, header_depth), max_bytes,
                s.name + ": decoding its " + std::to_string(header.width) + "x" +
                    std::to_string(header.height) + " frames");
  }

  s.codec.reset(avcodec_alloc_context3(decoder));
  if (!s.codec || avcodec_parameters_to_context(s.codec.get(), stream->codecpar) < 0 ||
      avcodec_open2(s.codec.get(), decoder, nullptr) < 0) {
    s.Fail("its video cannot be decoded");
  }
  s.ReadRotation(stream);
  s.IndexFrames();
  if (s.frame_count < 1 || !s.Decode()) s.Fail("holds no frames");
  const AVPixFmtDescriptor* pixels_of = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(s.frame->format));
  if (pixels_of == nullptr) s.Fail("its pixel format is unknown");
  s.depth = pixels_of->comp[0].depth > 8 ? host::PixelDepth::k16Bit : host::PixelDepth::k8Bit;
  // High dynamic range transfers hold light levels no space of the render has: refused rather than
  // read as if they were video's curve (and written out tagged as one).
  const AVColorTransferCharacteristic transfer = s.frame->color_trc;
  if (transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67) {
    s.Fail("its transfer is " + TransferName(transfer) +
           ", high dynamic range, which fxhost cannot convert (convert it to BT.709 first)");
  }
  if (const AVDictionaryEntry* named = av_dict_get(s.format->metadata, kMovieColourSpaceKey, nullptr, 0);
      named != nullptr && *named->value != '\0') {
    s.colour_space = named->value;  // fxhost's own movie: its tags say less than the name
  } else {
    s.colour_space = SpaceOfTransfer(transfer);
    s.colour_tags = TagsText(*s.frame);
    if (const char* primaries = av_color_primaries_name(s.frame->color_primaries);
        primaries != nullptr && s.frame->color_primaries != AVCOL_PRI_UNSPECIFIED) {
      s.primaries = primaries;
    }
  }
  if (s.current != 0) s.Seek(0);
}

MovieReader::~MovieReader() = default;

int MovieReader::frame_count() const {
  return state_->frame_count;
}
double MovieReader::frame_rate() const {
  const AVRational rate = state_->frame_rate;
  return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}
int MovieReader::width() const {
  return state_->quarter_turns % 2 != 0 ? state_->frame->height : state_->frame->width;
}
int MovieReader::height() const {
  return state_->quarter_turns % 2 != 0 ? state_->frame->width : state_->frame->height;
}
host::PixelDepth MovieReader::depth() const {
  return state_->depth;
}
const std::string& MovieReader::colour_space() const {
  return state_->colour_space;
}
const std::string& MovieReader::colour_tags() const {
  return state_->colour_tags;
}
const std::string& MovieReader::primaries() const {
  return state_->primaries;
}
int MovieReader::position() const {
  return state_->current;
}

host::WorldBuffer MovieReader::Frame(int index) {
  State& s = *state_;
  if (index < 0) s.Fail("frame " + std::to_string(index) + " is before the movie's first frame");
  if (index >= s.frame_count) {
    s.Fail("frame " + std::to_string(index) + " is past the movie's end (its last frame is " +
           std::to_string(s.frame_count - 1) + ")");
  }
  if (index < s.current || index > s.current + kDecodeForward) s.Seek(index);
  while (s.current < index) {
    if (!s.Decode())
      s.Fail("frame " + std::to_string(index) + " is past the movie's end (its last frame is " +
             std::to_string(s.current) + ")");
  }
  if (s.current != index)
    s.Fail("frame " + std::to_string(index) + " cannot be decoded (the decoder gave no picture for it)");
  return s.Convert();
}

int MovieReader::DecodeNext() {
  return state_->Decode() ? state_->current : -1;
}

host::WorldBuffer MovieReader::Held() const {
  return state_->Convert();
}

}  // namespace fxhost
