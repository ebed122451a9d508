#pragma once
// The image library: reading and writing image files and converting colour, behind one interface.
//
// The build with image files does it through OpenImageIO (with the two hundred libraries it brings),
// in a module beside the program, fxhost_image_library.so, which fxhost opens on first use: a render of
// the test card to null or raw frames never loads it, and starts in a few milliseconds instead of a
// fifth of a second. The module exports one function, kImageLibraryFactory, that gives its ImageLibrary;
// it holds its own copy of everything it uses and takes nothing from the program. It never makes a
// world (the host's worlds are known to the program's registry) and never writes a file: the program
// makes the world a file is read into and writes the bytes the module encodes.
//
// The build without (ZELKRA_IMAGE_FILES off, the Windows build) has an ImageLibrary that reads and
// writes no file and knows the two colour spaces fxhost names itself.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/core/file_identity.h"
#include "fxhost/core/frame_rows.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/library_messages.h"

namespace fxhost {

// What an image file's header says.
struct ImageFileHeader {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::size_t sample_bytes = 0;  // of one channel value in the file
  // The depth the picture is read in: 8-bit files 8, 16-bit files 16, everything else float.
  host::PixelDepth depth = host::PixelDepth::k8Bit;
  // The one its metadata names when the colour configuration knows it, else the one its format implies.
  std::string colour_space;
  bool colour_profile = false;  // it has an ICC profile
};

// One image file opened for reading.
class ImageFileReader {
 public:
  virtual ~ImageFileReader() = default;
  virtual const ImageFileHeader& header() const = 0;
  // The file's first picture into `into` (the header's size and depth): straight colour on the host's
  // scales, as ReadImageFile (image_files.h) describes. Throws InputError naming the file, with what
  // `printed` caught of the libraries' own messages.
  virtual void Read(const WritableRows& into, const LibraryMessages& printed) = 0;
};

// Turns colour from one space into another, in place: `pixels` pixels of red, green, blue and alpha
// floats, alpha left as it is.
class ColourProcessor {
 public:
  virtual ~ColourProcessor() = default;
  virtual void Apply(float* rgba, int pixels) const = 0;
};

class ImageLibrary {
 public:
  virtual ~ImageLibrary() = default;

  // Opens `path` and reads its header. Throws InputError naming the file when it cannot be opened or
  // holds no picture fxhost reads.
  virtual std::unique_ptr<ImageFileReader> OpenImageFile(const std::filesystem::path& path,
                                                         const LibraryMessages& printed) = 0;

  // The bytes of `rows` as a file of `format` (never kRaw), as WriteImageFile (image_files.h) describes.
  // Throws std::runtime_error "cannot write PATH: REASON".
  virtual std::vector<unsigned char> EncodeImageFile(const std::filesystem::path& path, const FrameRows& rows,
                                                     FileFormat format, std::string_view colour_space,
                                                     const ExrSettings& exr,
                                                     const LibraryMessages& printed) = 0;

  // The colour configuration's spaces, and its name of the space `name` (any case, or a role), "" when
  // it has none. Throw InputError when the configuration cannot be read.
  virtual std::vector<std::string> ColourSpaces() = 0;
  virtual std::string KnownColourSpace(std::string_view name) = 0;

  // The conversion from space `from` to space `to` (names in any case). Throws InputError when the
  // configuration has none.
  virtual std::unique_ptr<ColourProcessor> ColourConversion(std::string_view from, std::string_view to) = 0;
};

// The module's file name, looked for in the folder of the running program: kImageLibraryModule
// (core/file_identity.h, which keeps it from being written over).
// The module's one entry point: `ImageLibrary* fxhost_image_library()`, its library, which lives as
// long as the module.
inline constexpr const char* kImageLibraryFactory = "fxhost_image_library";

// This build's image library, the module opened on the first call (thread-safe). Throws InputError,
// one line naming the module and the loader's reason, when it cannot be opened.
ImageLibrary& Images();

}  // namespace fxhost
