#pragma once
// The image library (OpenImageIO, with the two hundred libraries it brings) is loaded only when a run
// reads or writes an image file or converts colour: it lives in a module beside the program,
// fxhost_image_library.so, which fxhost opens on first use. A render of the test card to null or raw
// frames never loads it, and starts in a few milliseconds instead of a fifth of a second.
//
// The module holds image_files_oiio.cpp and colour_oiio.cpp; everything else they use comes from the
// program, which exports its symbols for it. The functions of image_files.h and colour.h that need
// the library are, in the program, forwarders to the module's (image_library_loader.cpp).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fxhost/files/image.h"
#include "fxhost/files/image_files.h"

namespace fxhost {

// What the module does, as its own functions of the same names in image_files.h and colour.h.
struct ImageLibraryFunctions {
  Image (*read_image_file)(const std::filesystem::path& path, std::uint64_t max_bytes,
                           std::string* colour_space);
  void (*write_image_file)(const std::filesystem::path& path, const Image& image, FileFormat format,
                           std::string_view colour_space);
  void (*write_image_rows)(const std::filesystem::path& path, const FrameRows& rows, FileFormat format,
                           std::string_view colour_space);
  std::string (*known_colour_space)(std::string_view name);
  std::string (*check_colour_space)(std::string_view name, std::string_view what);
  bool (*same_colour_space)(std::string_view a, std::string_view b);
  Image (*convert_colour)(const Image& image, std::string_view from, std::string_view to,
                          host::PixelDepth depth);
};

// The module's file name, looked for in the folder of the running program.
inline constexpr const char* kImageLibraryModule = "fxhost_image_library.so";
// The module's one entry point.
inline constexpr const char* kImageLibraryEntry = "fxhost_image_library_functions";

// The module's functions, the module opened on the first call (thread-safe). Throws InputError, one
// line naming the module and the loader's reason, when it cannot be opened.
const ImageLibraryFunctions& ImageLibrary();

}  // namespace fxhost
