// Image files through OpenImageIO: the only file of fxhost that uses it.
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

#include "fxhost/cli/image_size.h"
#include "fxhost/cli/input_error.h"
#include "fxhost/cli/memory_budget.h"
#include "fxhost/cli/quoted.h"
#include "fxhost/files/atomic_file.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/library_messages.h"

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

template <typename T>
T ToFile(T v) {
  if constexpr (std::is_same_v<T, std::uint16_t>) {
    return HostToFile16(v);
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

template <typename T>
Image ReadPixels(OIIO::ImageInput& in, const std::filesystem::path& path, const LibraryMessages& printed,
                 ColourChannels colour) {
  const OIIO::ImageSpec& spec = in.spec();
  const int channels = spec.nchannels;
  std::vector<T> data(static_cast<std::size_t>(spec.width) * spec.height * channels);
  if (!in.read_image(0, 0, 0, channels, TypeOf<T>(), data.data())) {
    throw InputError(Quoted(path) + ": " + LibraryError(in.geterror(), printed, "cannot be read"));
  }
  const int alpha = spec.alpha_channel >= 0 && spec.alpha_channel < channels ? spec.alpha_channel : -1;
  // DPX has no word for how its alpha is kept: fxhost writes it straight, as PNG, and reads it so.
  const bool straight =
      spec.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0 || std::string_view(in.format_name()) == "dpx";
  const bool premultiplied = alpha >= 0 && !straight;

  ImageOf<Rgba<T>> image(spec.width, spec.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const T* p = &data[i * channels];
    Rgba<T> pixel;
    pixel.r = FromFile(p[colour.r]);
    pixel.g = FromFile(p[colour.g]);
    pixel.b = FromFile(p[colour.b]);
    pixel.a = alpha >= 0 ? FromFile(p[alpha]) : FullScale<T>();
    if (premultiplied) {
      if (pixel.a == T{}) {
        pixel = {};
      } else {
        pixel.r = Unpremultiplied(pixel.r, pixel.a);
        pixel.g = Unpremultiplied(pixel.g, pixel.a);
        pixel.b = Unpremultiplied(pixel.b, pixel.a);
      }
    }
    image.pixels[i] = pixel;
  }
  return image;
}

// Writes a band of rows, first on, as the file's scanlines (colour then alpha, the file's scale).
template <typename T>
void WriteBand(OIIO::ImageOutput& out, const ImageOf<Rgba<T>>& band, int first, int channels,
               const std::filesystem::path& path, const LibraryMessages& printed) {
  std::vector<T> data;
  data.reserve(band.pixels.size() * channels);
  for (const Rgba<T>& p : band.pixels) {
    data.push_back(ToFile(p.r));
    data.push_back(ToFile(p.g));
    data.push_back(ToFile(p.b));
    if (channels == 4) data.push_back(ToFile(p.a));
  }
  if (!out.write_scanlines(first, first + band.height, 0, TypeOf<T>(), data.data())) {
    throw std::runtime_error(CannotWrite(path, LibraryError(out.geterror(), printed, "write failed")));
  }
}

// Rows first to first + count - 1 of `image`, as a picture of its depth.
Image Band(const Image& image, int first, int count) {
  return std::visit(
      [&](const auto& typed) -> Image {
        std::remove_cvref_t<decltype(typed)> band(typed.width, count);
        const auto begin = typed.pixels.begin() + static_cast<std::ptrdiff_t>(first) * typed.width;
        std::copy(begin, begin + static_cast<std::ptrdiff_t>(count) * typed.width, band.pixels.begin());
        return band;
      },
      image);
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
  explicit MemoryFileDescriptor(const std::filesystem::path& path)
      : fd_(memfd_create("fxhost-image", MFD_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error(CannotWrite(path, std::strerror(errno)));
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

bool ImageFilesAvailable() {
  return true;
}

// The colour space's name in the files that keep no "oiio:ColorSpace" (OpenEXR).
constexpr const char* kColourSpaceAttribute = "colorSpaceName";

Image ReadImageFile(const std::filesystem::path& path, std::uint64_t max_bytes, std::string* colour_space) {
  const LibraryMessages printed;
  // Ask readers to hand straight colour over as it is stored; the ImageSpec then says which files hold it.
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto in = OIIO::ImageInput::open(path.string(), &config);
  if (!in) throw InputError(Quoted(path) + ": " + LibraryError(OIIO::geterror(), printed, "cannot be read"));
  const OIIO::ImageSpec& spec = in->spec();
  const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
  if (spec.width < 1 || spec.height < 1 || spec.nchannels < 1 || spec.width > kMaxSide ||
      spec.height > kMaxSide || static_cast<long long>(spec.width) * spec.height > kMaxPixels) {
    throw InputError(Quoted(path) + ": picture size " + size + " is not one fxhost renders");
  }
  // What reading takes, from the header alone, before any pixel is read: the library's buffer in the
  // file's type, fxhost's in the type it reads, and the picture made of it.
  const host::PixelDepth depth = spec.format == OIIO::TypeDesc::UINT8    ? host::PixelDepth::k8Bit
                                 : spec.format == OIIO::TypeDesc::UINT16 ? host::PixelDepth::k16Bit
                                                                         : host::PixelDepth::kFloat;
  const std::uint64_t samples = static_cast<std::uint64_t>(spec.width) *
                                static_cast<std::uint64_t>(spec.height) *
                                static_cast<std::uint64_t>(spec.nchannels);
  const std::uint64_t bytes =
      samples * (spec.format.size() + PixelBytes(depth) / 4) + PictureBytes(spec.width, spec.height, depth);
  CheckMemory(bytes, max_bytes, Quoted(path) + ": reading its " + size + " picture");
  const ColourChannels colour = FindColourChannels(spec, path);
  if (spec.find_attribute("ICCProfile") != nullptr) {
    AddFileNote(Quoted(path) +
                " has an ICC colour profile, which fxhost does not apply: it is read in the colour space its "
                "metadata or format names (--input-space names another)");
  }
  Image image = depth == host::PixelDepth::k8Bit    ? ReadPixels<std::uint8_t>(*in, path, printed, colour)
                : depth == host::PixelDepth::k16Bit ? ReadPixels<std::uint16_t>(*in, path, printed, colour)
                                                    : ReadPixels<float>(*in, path, printed, colour);
  if (colour_space) {
    *colour_space = KnownColourSpace(spec.get_string_attribute(kColourSpaceAttribute));
    if (colour_space->empty()) *colour_space = KnownColourSpace(spec.get_string_attribute("oiio:ColorSpace"));
    if (colour_space->empty())
      *colour_space = FormatColourSpace(FileFormatNamed(in->format_name()), DepthOf(image));
  }
  return image;
}

namespace {

// Writes a width x height picture of `depth` as `format`, band by band: band(first, count) gives its
// rows first to first + count - 1. Each band is converted as a whole picture would be (every step is
// per pixel), so the file is the same as from one conversion of the whole picture.
//
// The library encodes into memory and the file is written from there by fxhost's own checked write
// (AtomicFile): the codec libraries never meet a full disk, whose errors some of them ignore (a PNG
// renamed into place truncated) and some answer by ending the process (libjpeg's error exit).
template <typename BandOf>
void WriteBands(const std::filesystem::path& path, int width, int height, host::PixelDepth depth,
                FileFormat format, std::string_view colour_space, BandOf band_of) {
  AtomicFile file(path);
  const LibraryMessages printed;
  auto out = OIIO::ImageOutput::create(FormatName(format));
  if (!out) throw std::runtime_error(CannotWrite(path, LibraryError(OIIO::geterror(), printed, "no writer")));

  const host::PixelDepth file_depth = FileDepth(format, depth);
  const int channels = format == FileFormat::kJpeg ? 3 : 4;
  const OIIO::TypeDesc type = file_depth == host::PixelDepth::k8Bit    ? OIIO::TypeDesc::UINT8
                              : file_depth == host::PixelDepth::k16Bit ? OIIO::TypeDesc::UINT16
                                                                       : OIIO::TypeDesc::FLOAT;

  OIIO::ImageSpec spec(width, height, channels, type);
  if (format == FileFormat::kPng || format == FileFormat::kTiff) spec.attribute("oiio:UnassociatedAlpha", 1);
  if (format == FileFormat::kJpeg) spec.attribute("Compression", "jpeg:95");
  if (!colour_space.empty()) {
    spec.attribute("oiio:ColorSpace", colour_space);
    // OpenEXR keeps no "oiio:" attribute (its reader says "Linear" of every file): the name goes into a
    // header attribute of its own, which reading takes first.
    if (format == FileFormat::kExr) spec.attribute(kColourSpaceAttribute, colour_space);
  }

  // The TIFF and DPX writers take a file name only (written into memory they leave out, or get wrong,
  // what they seek back to): they get a file that lives in memory, read back afterwards.
  std::vector<unsigned char> encoded;
  MemoryFile memory(encoded);
  std::optional<MemoryFileDescriptor> named_file;
  bool opened = false;
  if (format == FileFormat::kTiff || format == FileFormat::kDpx) {
    named_file.emplace(path);
    opened = out->open(named_file->name(), spec);
  } else {
    opened =
        out->supports("ioproxy") && out->set_ioproxy(&memory) && out->open(path.filename().string(), spec);
  }
  if (!opened)
    throw std::runtime_error(CannotWrite(path, LibraryError(out->geterror(), printed, "cannot be opened")));
  for (int first = 0; first < height; first += kBandRows) {
    const Image band = band_of(first, std::min(kBandRows, height - first));
    Image pixels =
        format == FileFormat::kJpeg ? Image(FlattenOnBlack8(band)) : ConvertDepth(band, file_depth);
    if (format == FileFormat::kExr) Premultiply(std::get<ImageF>(pixels));
    std::visit([&](const auto& typed) { WriteBand(*out, typed, first, channels, path, printed); }, pixels);
  }
  if (!out->close())
    throw std::runtime_error(CannotWrite(path, LibraryError(out->geterror(), printed, "write failed")));
  out.reset();
  if (named_file) encoded = named_file->Bytes();
  file.Write(encoded.data(), encoded.size());
  file.Commit();
}

}  // namespace

void WriteImageFile(const std::filesystem::path& path, const Image& image, FileFormat format,
                    std::string_view colour_space) {
  if (format == FileFormat::kRaw) return WriteRawFile(path, image);
  WriteBands(path, WidthOf(image), HeightOf(image), DepthOf(image), format, colour_space,
             [&](int first, int count) { return Band(image, first, count); });
}

void WriteImageFile(const std::filesystem::path& path, const FrameRows& rows, FileFormat format,
                    std::string_view colour_space) {
  if (format == FileFormat::kRaw) return WriteRawFile(path, rows);
  WriteBands(path, rows.width, rows.height, rows.depth, format, colour_space,
             [&](int first, int count) { return ImageOfRows(rows, first, count); });
}

}  // namespace fxhost
