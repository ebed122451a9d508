#include "gap_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the codes of libjpeg's messages.
#include <jerror.h>
#include <png.h>

namespace {

// The decoders report errors by longjmp. Each step that can fail runs in a function of its own
// whose locals are plain values, with setjmp at its start; the buffers it fills belong to the caller.

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whether a picture of this size may be decoded; if not, the reason in *error.
bool SizeAllowed(std::uint32_t width, std::uint32_t height, std::string* error) {
  if (width == 0 || height == 0 || width > kGapPictureMaxSide || height > kGapPictureMaxSide ||
      std::uint64_t{width} * height > kGapPictureMaxPixels) {
    *error = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
             " is beyond the limit (" + std::to_string(kGapPictureMaxSide) + " pixels a side, " +
             std::to_string(kGapPictureMaxPixels) + " pixels)";
    return false;
  }
  return true;
}

// RGBA bytes, as both decoders are asked to deliver them, into the plug-in's pixels.
void StoreRgbaRows(const std::vector<unsigned char>& rgba, GapPicture* picture) {
  picture->pixels.resize(rgba.size() / 4);
  for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    picture->pixels[i] = PF_Pixel{p[3], p[0], p[1], p[2]};
  }
}

// ---- PNG ----

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[160] = "";
};

void PngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // a host's standard error is not ours to fill

// Reads the header and sets the transforms to 8-bit RGBA: palettes, grey and low bit depths expanded,
// transparency made an alpha channel, 16 bits scaled to 8 with rounding, opaque alpha added.
bool ReadPngHeader(PngState* state, std::FILE* file, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_init_io(state->png, file);
  png_set_user_limits(state->png, kGapPictureMaxSide, kGapPictureMaxSide);
  png_set_chunk_malloc_max(state->png, 8u << 20);
  png_read_info(state->png, state->info);
  *width = png_get_image_width(state->png, state->info);
  *height = png_get_image_height(state->png, state->info);
  const int colour = png_get_color_type(state->png, state->info);
  png_set_expand(state->png);
  png_set_scale_16(state->png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(state->png);
  png_set_add_alpha(state->png, 0xff, PNG_FILLER_AFTER);
  if (png_set_interlace_handling(state->png) < 1) return false;
  png_read_update_info(state->png, state->info);
  return png_get_rowbytes(state->png, state->info) == std::size_t{*width} * 4;
}

bool ReadPngRows(PngState* state, png_bytepp rows) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_read_image(state->png, rows);
  return true;
}

bool DecodePng(std::FILE* file, GapPicture* picture, std::string* error) {
  PngState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  if (state.png != nullptr) state.info = png_create_info_struct(state.png);
  struct Destroy {
    PngState* s;
    ~Destroy() { png_destroy_read_struct(&s->png, s->info != nullptr ? &s->info : nullptr, nullptr); }
  } destroy{&state};
  if (state.info == nullptr) {
    *error = "cannot start the PNG decoder";
    return false;
  }
  png_uint_32 width = 0, height = 0;
  if (!ReadPngHeader(&state, file, &width, &height)) {
    *error = state.message[0] != '\0' ? state.message : "unsupported PNG";
    return false;
  }
  if (!SizeAllowed(width, height, error)) return false;
  std::vector<unsigned char> rgba(std::size_t{width} * height * 4);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &rgba[std::size_t{y} * width * 4];
  if (!ReadPngRows(&state, rows.data())) {
    *error = state.message[0] != '\0' ? state.message : "damaged PNG";
    return false;
  }
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  StoreRgbaRows(rgba, picture);
  return true;
}

// ---- JPEG ----

struct JpegState {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = "";
};

void JpegError(j_common_ptr info) {
  auto* state = reinterpret_cast<JpegState*>(info);  // info is the state's first member
  (*info->err->format_message)(info, state->message);
  std::longjmp(state->jump, 1);
}

void JpegMessage(j_common_ptr) {}  // warnings about damaged data are not printed into the host's stderr

// libjpeg meets a file that ends before its picture does with a warning and fills the rest grey. A
// picture cut short is damage, as a cut PNG is: that warning ends the decoding as an error would.
void JpegWarning(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  if (info->err->msg_code == JWRN_JPEG_EOF) JpegError(info);
  ++info->err->num_warnings;  // counted, as libjpeg's own handler does, but not printed
}

bool ReadJpegHeader(JpegState* state, std::FILE* file) {
  if (setjmp(state->jump)) return false;
  jpeg_stdio_src(&state->info, file);
  jpeg_read_header(&state->info, TRUE);
  return true;
}

// Starts decoding into RGBA bytes (grey pictures expanded, opaque alpha).
bool StartJpeg(JpegState* state) {
  if (setjmp(state->jump)) return false;
  state->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&state->info);
  return state->info.output_components == 4;
}

bool ReadJpegRows(JpegState* state, unsigned char* rgba) {
  if (setjmp(state->jump)) return false;
  const std::size_t row_bytes = std::size_t{state->info.output_width} * 4;
  while (state->info.output_scanline < state->info.output_height) {
    JSAMPROW row = rgba + std::size_t{state->info.output_scanline} * row_bytes;
    if (jpeg_read_scanlines(&state->info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&state->info);
  return true;
}

bool DecodeJpeg(std::FILE* file, GapPicture* picture, std::string* error) {
  JpegState state;
  state.info.err = jpeg_std_error(&state.errors);
  state.errors.error_exit = JpegError;
  state.errors.output_message = JpegMessage;
  state.errors.emit_message = JpegWarning;
  jpeg_create_decompress(&state.info);
  struct Destroy {
    jpeg_decompress_struct* info;
    ~Destroy() { jpeg_destroy_decompress(info); }
  } destroy{&state.info};
  if (!ReadJpegHeader(&state, file)) {
    *error = state.message;
    return false;
  }
  if (!SizeAllowed(state.info.image_width, state.info.image_height, error)) return false;
  if (!StartJpeg(&state)) {
    *error = state.message[0] != '\0' ? state.message : "unsupported JPEG";
    return false;
  }
  const std::uint32_t width = state.info.output_width, height = state.info.output_height;
  if (!SizeAllowed(width, height, error)) return false;
  std::vector<unsigned char> rgba(std::size_t{width} * height * 4);
  if (!ReadJpegRows(&state, rgba.data())) {
    *error = state.message[0] != '\0' ? state.message : "damaged JPEG";
    return false;
  }
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  StoreRgbaRows(rgba, picture);
  return true;
}

// The file at `path` for reading, when it is a regular file. A FIFO or a terminal would block a plain
// open, and with it the host's render thread, for ever: the file is opened without waiting, then
// checked for what it is.
File OpenRegularFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *error = S_ISDIR(status.st_mode) ? "is a directory" : "is not a regular file";
    close(fd);
    return nullptr;
  }
  File file(fdopen(fd, "rb"));
  if (!file) {
    *error = std::string("cannot be opened: ") + std::strerror(errno);
    close(fd);
  }
  return file;
}

}  // namespace

bool LoadGapPicture(const std::string& path, GapPicture* picture, std::string* error) {
  *picture = GapPicture{};
  File file = OpenRegularFile(path, error);
  if (!file) return false;
  unsigned char magic[8] = {};
  const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
  std::rewind(file.get());
  bool ok = false;
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
    ok = DecodePng(file.get(), picture, error);
  } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    ok = DecodeJpeg(file.get(), picture, error);
  } else {
    *error = "is not a PNG or JPEG picture";
  }
  if (!ok) *picture = GapPicture{};
  return ok;
}
