#pragma once
// FFmpeg's libraries' objects held by std::unique_ptr, each freed by its own function, and their error
// codes as text: for the files that read and write movies.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace fxhost {

// The container metadata key under which a movie fxhost writes names the colour space of its values;
// the reader takes the space from it before the stream's colour tags.
inline constexpr const char* kMovieColourSpaceKey = "com.zelkra.colour_space";

inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScaleFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace fxhost
