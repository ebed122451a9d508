// Image files through OpenImageIO, in the image library module (see image_library.h).
#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/oiio_image_library.h"

namespace fxhost {
namespace {

template <typename T>
OIIO::TypeDesc TypeOf() {
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return OIIO::TypeDesc::UINT8;
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    return OIIO::TypeDesc::UINT16;
  } else {
    return OIIO::TypeDesc::FLOAT;
  }
}

template <typename T>
constexpr T FullScale() {
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return 255;
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    return 32768;
  } else {
    return 1.0f;
  }
}

// The host's value of a file's channel value.
template <typename T>
T FromFile(T v) {
  if constexpr (std::is_same_v<T, std::uint16_t>) {
    return FileToHost16(v);
  } else {
    return v;
  }
}

// Colour divided by alpha in the image's own depth, for integer files that store premultiplied colour.
template <typename T>
T Unpremultiplied(T c, T a) {
  if constexpr (std::is_same_v<T, float>) {
    return c / a;
  } else {
    return static_cast<T>(std::min<double>(FullScale<T>(), std::round(double(c) * FullScale<T>() / a)));
  }
}

// The library's error and what it printed itself, as one line.
std::string LibraryError(const std::string& error, const LibraryMessages& printed, const char* otherwise) {
  std::string line = OneLineMessage({error, printed.text()});
  return line.empty() ? otherwise : line;
}

// Where a picture's red, green and blue are among its channels, found by the channels' names (an EXR's
// channels come in any order); grey pictures (a "Y" channel alone, as the library names a grey PNG,
// TIFF or JPEG) give all three from it.
struct ColourChannels {
  int r = 0, g = 1, b = 2;
};

ColourChannels FindColourChannels(const OIIO::ImageSpec& spec, const std::filesystem::path& path) {
  const auto index = [&](std::string_view name) {
    for (int i = 0; i < spec.nchannels; ++i) {
      if (std::string(spec.channel_name(i)) == name) return i;
    }
    return -1;
  };
  const int r = index("R"), g = index("G"), b = index("B"), y = index("Y");
  if (r >= 0 && g >= 0 && b >= 0) return {r, g, b};
  std::string names;
  for (int i = 0; i < spec.nchannels; ++i) names += (i == 0 ? "" : ", ") + std::string(spec.channel_name(i));
  if (y >= 0 && (index("RY") >= 0 || index("BY") >= 0)) {
    throw InputError(Quoted(path) + ": its channels " + names +
                     " hold luminance and chroma, which fxhost does not read (RGB, RGBA or grey pictures)");
  }
  if (y >= 0) return {y, y, y};
  throw InputError(Quoted(path) + ": its channels " + names +
                   " hold no colour (no R, G, B or grey Y channel): not a picture fxhost reads");
}

// libjpeg's words for a file that ends before its picture does.
constexpr const char* kJpegEndedEarly = "Premature end of JPEG file";

// The picture of `in` into `into` (its size, in the depth of T): straight colour on the host's scales.
template <typename Pixel>
void ReadPixels(OIIO::ImageInput& in, const std::filesystem::path& path, const LibraryMessages& printed,
                ColourChannels colour, const WritableRows& into) {
  using T = decltype(Pixel::alpha);
  const OIIO::ImageSpec& spec = in.spec();
  const int channels = spec.nchannels;
  std::vector<T> data(static_cast<std::size_t>(spec.width) * spec.height * channels);
  if (!in.read_image(0, 0, 0, channels, TypeOf<T>(), data.data())) {
    throw InputError(Quoted(path) + ": " + LibraryError(in.geterror(), printed, "cannot be read"));
  }
  // libjpeg meets a file that ends before its picture does with a warning and fills the rest grey; the
  // library's JPEG reader keeps that warning as its error but calls the read a success. A picture cut
  // short is damage, as a cut PNG is.
  if (in.has_error()) {
    const std::string error = in.geterror();
    if (error.find(kJpegEndedEarly) != std::string::npos)
      throw InputError(Quoted(path) + ": the file ends before its picture does (" + kJpegEndedEarly + ")");
  }
  const int alpha = spec.alpha_channel >= 0 && spec.alpha_channel < channels ? spec.alpha_channel : -1;
  // DPX has no word for how its alpha is kept: fxhost writes it straight, as PNG, and reads it so.
  const bool straight =
      spec.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0 || std::string_view(in.format_name()) == "dpx";
  const bool premultiplied = alpha >= 0 && !straight;

  for (int y = 0; y < spec.height; ++y) {
    Pixel* out = into.pixels<Pixel>(y);
    for (int x = 0; x < spec.width; ++x) {
      const T* p = &data[(static_cast<std::size_t>(y) * spec.width + x) * channels];
      Pixel pixel;
      pixel.red = FromFile(p[colour.r]);
      pixel.green = FromFile(p[colour.g]);
      pixel.blue = FromFile(p[colour.b]);
      pixel.alpha = alpha >= 0 ? FromFile(p[alpha]) : FullScale<T>();
      if (premultiplied) {
        if (pixel.alpha == T{}) {
          pixel = {};
        } else {
          pixel.red = Unpremultiplied<T>(pixel.red, pixel.alpha);
          pixel.green = Unpremultiplied<T>(pixel.green, pixel.alpha);
          pixel.blue = Unpremultiplied<T>(pixel.blue, pixel.alpha);
        }
      }
      out[x] = pixel;
    }
  }
}

// Rows a write converts and hands to the library at once: a few, so a frame is never copied whole.
constexpr int kBandRows = 16;

const char* FormatName(FileFormat format) {
  switch (format) {
    case FileFormat::kPng:
      return "png";
    case FileFormat::kTiff:
      return "tiff";
    case FileFormat::kExr:
      return "openexr";
    case FileFormat::kDpx:
      return "dpx";
    case FileFormat::kJpeg:
    case FileFormat::kRaw:  // written without the image library
      break;
  }
  return "jpeg";
}

// The format of a file OpenImageIO read, for its implied colour space (other formats: as TIFF, by depth).
FileFormat FileFormatNamed(std::string_view reader) {
  if (reader == "png") return FileFormat::kPng;
  if (reader == "jpeg") return FileFormat::kJpeg;
  if (reader == "openexr") return FileFormat::kExr;
  if (reader == "dpx") return FileFormat::kDpx;
  return FileFormat::kTiff;
}

// A file in memory for a writer, which may also seek and read back what it wrote (libtiff does when
// it finishes a directory): what the library writes goes into `bytes`.
class MemoryFile : public OIIO::Filesystem::IOProxy {
 public:
  explicit MemoryFile(std::vector<unsigned char>& bytes) : IOProxy("", Write), bytes_(bytes) {}
  const char* proxytype() const override { return "fxhost memory"; }
  std::int64_t tell() override { return position_; }
  bool seek(std::int64_t offset) override {
    if (offset < 0) return false;
    position_ = offset;
    return true;
  }
  std::size_t size() const override { return bytes_.size(); }
  std::size_t read(void* buffer, std::size_t size) override {
    const std::size_t got = pread(buffer, size, position_);
    position_ += static_cast<std::int64_t>(got);
    return got;
  }
  std::size_t write(const void* buffer, std::size_t size) override {
    const std::size_t put = pwrite(buffer, size, position_);
    position_ += static_cast<std::int64_t>(put);
    return put;
  }
  std::size_t pread(void* buffer, std::size_t size, std::int64_t offset) override {
    if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) return 0;
    const std::size_t got = std::min(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.begin() + offset, got, static_cast<unsigned char*>(buffer));
    return got;
  }
  std::size_t pwrite(const void* buffer, std::size_t size, std::int64_t offset) override {
    if (offset < 0) return 0;
    const auto end = static_cast<std::size_t>(offset) + size;
    if (end > bytes_.size()) bytes_.resize(end);
    std::copy_n(static_cast<const unsigned char*>(buffer), size, bytes_.begin() + offset);
    return size;
  }

 private:
  std::vector<unsigned char>& bytes_;
  std::int64_t position_ = 0;
};

// A file that lives in memory (memfd), for a writer that takes a file name: name() names it.
class MemoryFileDescriptor {
 public:
  MemoryFileDescriptor() : fd_(memfd_create("fxhost-image", MFD_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error(std::strerror(errno));
  }
  ~MemoryFileDescriptor() { close(fd_); }
  MemoryFileDescriptor(const MemoryFileDescriptor&) = delete;
  MemoryFileDescriptor& operator=(const MemoryFileDescriptor&) = delete;
  std::string name() const { return "/proc/self/fd/" + std::to_string(fd_); }
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    for (off_t at = 0;;) {
      const ssize_t got = pread(fd_, block, sizeof block, at);
      if (got <= 0) break;
      bytes.insert(bytes.end(), block, block + got);
      at += got;
    }
    return bytes;
  }

 private:
  int fd_;
};

}  // namespace

// The colour space's name in the files that keep no "oiio:ColorSpace" (OpenEXR).
constexpr const char* kColourSpaceAttribute = "colorSpaceName";

namespace {

class OiioFileReader : public ImageFileReader {
 public:
  OiioFileReader(std::unique_ptr<OIIO::ImageInput> in, const std::filesystem::path& path)
      : in_(std::move(in)), path_(path) {
    const OIIO::ImageSpec& spec = in_->spec();
    header_.width = spec.width;
    header_.height = spec.height;
    header_.channels = spec.nchannels;
    header_.sample_bytes = spec.format.size();
    header_.depth = spec.format == OIIO::TypeDesc::UINT8    ? host::PixelDepth::k8Bit
                    : spec.format == OIIO::TypeDesc::UINT16 ? host::PixelDepth::k16Bit
                                                            : host::PixelDepth::kFloat;
    header_.colour_profile = spec.find_attribute("ICCProfile") != nullptr;
    header_.colour_space = oiio::KnownColourSpace(spec.get_string_attribute(kColourSpaceAttribute));
    if (header_.colour_space.empty())
      header_.colour_space = oiio::KnownColourSpace(spec.get_string_attribute("oiio:ColorSpace"));
    if (header_.colour_space.empty())
      header_.colour_space = FormatColourSpace(FileFormatNamed(in_->format_name()), header_.depth);
  }

  const ImageFileHeader& header() const override { return header_; }

  void Read(const WritableRows& into, const LibraryMessages& printed) override {
    const ColourChannels colour = FindColourChannels(in_->spec(), path_);
    host::visit_depth(header_.depth,
                      [&]<typename Pixel>() { ReadPixels<Pixel>(*in_, path_, printed, colour, into); });
  }

 private:
  std::unique_ptr<OIIO::ImageInput> in_;
  std::filesystem::path path_;
  ImageFileHeader header_;
};

}  // namespace

std::unique_ptr<ImageFileReader> oiio::OpenImageFile(const std::filesystem::path& path,
                                                     const LibraryMessages& printed) {
  // Ask readers to hand straight colour over as it is stored; the ImageSpec then says which files hold it.
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto in = OIIO::ImageInput::open(path.string(), &config);
  if (!in) throw InputError(Quoted(path) + ": " + LibraryError(OIIO::geterror(), printed, "cannot be read"));
  return std::make_unique<OiioFileReader>(std::move(in), path);
}

std::vector<unsigned char> oiio::EncodeImageFile(const std::filesystem::path& path, const FrameRows& rows,
                                                 FileFormat format, std::string_view colour_space,
                                                 const ExrSettings& exr, const LibraryMessages& printed) {
  auto out = OIIO::ImageOutput::create(FormatName(format));
  if (!out) throw std::runtime_error(LibraryError(OIIO::geterror(), printed, "no writer"));

  const FilePixels file{FileDepth(format, rows.depth), format == FileFormat::kJpeg ? 3 : 4,
                        format == FileFormat::kExr, format == FileFormat::kJpeg};
  const OIIO::TypeDesc type = file.depth == host::PixelDepth::k8Bit    ? OIIO::TypeDesc::UINT8
                              : file.depth == host::PixelDepth::k16Bit ? OIIO::TypeDesc::UINT16
                                                                       : OIIO::TypeDesc::FLOAT;

  // EXR's half channels are made from the float ones by the library as it writes them.
  OIIO::ImageSpec spec(rows.width, rows.height, file.channels,
                       format == FileFormat::kExr && exr.half ? OIIO::TypeDesc::HALF : type);
  if (format == FileFormat::kPng || format == FileFormat::kTiff) spec.attribute("oiio:UnassociatedAlpha", 1);
  if (format == FileFormat::kJpeg) spec.attribute("Compression", "jpeg:95");
  if (!colour_space.empty()) {
    spec.attribute("oiio:ColorSpace", colour_space);
    // OpenEXR keeps no "oiio:" attribute (its reader says "Linear" of every file): the name goes into a
    // header attribute of its own, which reading takes first.
    if (format == FileFormat::kExr) spec.attribute(kColourSpaceAttribute, colour_space);
  }
  if (format == FileFormat::kExr) spec.attribute("compression", exr.compression);

  // The TIFF and DPX writers take a file name only (written into memory they leave out, or get wrong,
  // what they seek back to): they get a file that lives in memory, read back afterwards.
  std::vector<unsigned char> encoded;
  MemoryFile memory(encoded);
  std::optional<MemoryFileDescriptor> named_file;
  bool opened = false;
  if (format == FileFormat::kTiff || format == FileFormat::kDpx) {
    named_file.emplace();
    opened = out->open(named_file->name(), spec);
  } else {
    opened =
        out->supports("ioproxy") && out->set_ioproxy(&memory) && out->open(path.filename().string(), spec);
  }
  if (!opened) throw std::runtime_error(LibraryError(out->geterror(), printed, "cannot be opened"));
  // A band of rows at a time in the file's channels, so the frame is never copied whole.
  const std::size_t row_bytes = PackedRowBytes(rows.width, file);
  std::vector<std::byte> band(row_bytes * static_cast<std::size_t>(std::min(kBandRows, rows.height)));
  for (int first = 0; first < rows.height; first += kBandRows) {
    const int count = std::min(kBandRows, rows.height - first);
    for (int y = 0; y < count; ++y) PackRow(rows, first + y, file, band.data() + y * row_bytes);
    if (!out->write_scanlines(first, first + count, 0, type, band.data()))
      throw std::runtime_error(LibraryError(out->geterror(), printed, "write failed"));
  }
  if (!out->close()) throw std::runtime_error(LibraryError(out->geterror(), printed, "write failed"));
  out.reset();
  if (named_file) encoded = named_file->Bytes();
  return encoded;
}

}  // namespace fxhost
