#pragma once
// The image library module's parts (see image_library.h): image files (image_files_oiio.cpp) and colour
// (colour_oiio.cpp) through OpenImageIO, put together as its ImageLibrary in image_library_module.cpp.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/files/image_library.h"

namespace fxhost::oiio {

std::unique_ptr<ImageFileReader> OpenImageFile(const std::filesystem::path& path,
                                               const LibraryMessages& printed);
std::vector<unsigned char> EncodeImageFile(const std::filesystem::path& path, const FrameRows& rows,
                                           FileFormat format, std::string_view colour_space,
                                           const ExrSettings& exr, const LibraryMessages& printed);

std::vector<std::string> ColourSpaces();
std::string KnownColourSpace(std::string_view name);
std::unique_ptr<ColourProcessor> ColourConversion(std::string_view from, std::string_view to);

}  // namespace fxhost::oiio
