// Image files through the image library (image_library.h): what the program keeps for itself is the
// world a file is read into, the limits a file's header is checked against, the notes it gives, the
// capture of what the libraries print, and the checked write of the encoded file.
#include "fxhost/files/image_files.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/image_size.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_library.h"

namespace fxhost {

ExrSettings ParseExrSettings(std::string_view type, std::string_view compression, FileFormat format) {
  static constexpr std::string_view kCompressions[] = {"none",  "rle", "zips", "zip",  "piz",
                                                       "pxr24", "b44", "b44a", "dwaa", "dwab"};
  ExrSettings exr;
  for (const auto& [option, value] :
       {std::pair{"--exr-type", type}, std::pair{"--exr-compression", compression}}) {
    if (!value.empty() && format != FileFormat::kExr)
      throw InputError(std::string(option) + " " + Quoted(value) + ": the output is not an EXR file");
  }
  if (!type.empty()) {
    if (type != "half" && type != "float")
      throw InputError("--exr-type " + Quoted(type) + ": not a channel type of EXR files (half, float)");
    exr.half = type == "half";
  }
  if (!compression.empty()) {
    if (std::find(std::begin(kCompressions), std::end(kCompressions), compression) == std::end(kCompressions))
      throw InputError(
          "--exr-compression " + Quoted(compression) +
          ": not a compression of EXR files (none, rle, zips, zip, piz, pxr24, b44, b44a, dwaa, dwab)");
    exr.compression = std::string(compression);
  }
  return exr;
}

bool ImageFilesAvailable() {
  return ZELKRA_IMAGE_FILES != 0;
}

void PrepareImageFiles() {
  if (ImageFilesAvailable()) Images();
}

host::WorldBuffer ReadImageFile(const std::filesystem::path& path, std::uint64_t max_bytes,
                                std::string* colour_space) {
  const LibraryMessages printed;
  const std::unique_ptr<ImageFileReader> reader = Images().OpenImageFile(path, printed);
  const ImageFileHeader& header = reader->header();
  const std::string size = std::to_string(header.width) + "x" + std::to_string(header.height);
  if (header.width < 1 || header.height < 1 || header.channels < 1 || header.width > kMaxSide ||
      header.height > kMaxSide || static_cast<long long>(header.width) * header.height > kMaxPixels) {
    throw InputError(Quoted(path) + ": picture size " + size + " is not one fxhost renders");
  }
  // What reading takes, from the header alone, before any pixel is read: the library's buffer in the
  // file's type, the reader's in the type it reads, and the world made of it.
  const std::uint64_t samples = static_cast<std::uint64_t>(header.width) *
                                static_cast<std::uint64_t>(header.height) *
                                static_cast<std::uint64_t>(header.channels);
  const std::uint64_t bytes = samples * (header.sample_bytes + PixelBytes(header.depth) / 4) +
                              PictureBytes(header.width, header.height, header.depth);
  CheckMemory(bytes, max_bytes, Quoted(path) + ": reading its " + size + " picture");
  host::WorldBuffer world(header.width, header.height, header.depth);
  reader->Read(world, printed);
  if (header.colour_profile) {
    AddFileNote(Quoted(path) +
                " has an ICC colour profile, which fxhost does not apply: it is read in the colour space its "
                "metadata or format names (--input-space names another)");
  }
  if (colour_space) *colour_space = header.colour_space;
  return world;
}

void WriteImageFile(const std::filesystem::path& path, const FrameRows& rows, FileFormat format,
                    std::string_view colour_space, const ExrSettings& exr) {
  if (format == FileFormat::kRaw) return WriteRawFile(path, rows);
  // The library encodes into memory and the file is written from there by fxhost's own checked write:
  // the codec libraries never meet a full disk, whose errors some of them ignore (a PNG renamed into
  // place truncated) and some answer by ending the process (libjpeg's error exit).
  AtomicFile file(path);
  std::vector<unsigned char> encoded;
  try {
    const LibraryMessages printed;
    encoded = Images().EncodeImageFile(path, rows, format, colour_space, exr, printed);
  } catch (const InputError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(CannotWrite(path, e.what()));
  }
  file.Write(encoded.data(), encoded.size());
  file.Commit();
}

}  // namespace fxhost
