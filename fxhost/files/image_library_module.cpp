// The image library module's one entry point: its ImageLibrary, through OpenImageIO.
#include "fxhost/files/oiio_image_library.h"

namespace fxhost {
namespace {

// Forwards each ImageLibrary call unchanged to the oiio function of the same name and holds no
// state of its own, so the single instance below can serve every caller.
class OiioImageLibrary final : public ImageLibrary {
 public:
  std::unique_ptr<ImageFileReader> OpenImageFile(const std::filesystem::path& path,
                                                 const LibraryMessages& printed) override {
    return oiio::OpenImageFile(path, printed);
  }
  std::vector<unsigned char> EncodeImageFile(const std::filesystem::path& path, const FrameRows& rows,
                                             FileFormat format, std::string_view colour_space,
                                             const ExrSettings& exr,
                                             const LibraryMessages& printed) override {
    return oiio::EncodeImageFile(path, rows, format, colour_space, exr, printed);
  }
  std::vector<std::string> ColourSpaces() override { return oiio::ColourSpaces(); }
  std::string KnownColourSpace(std::string_view name) override { return oiio::KnownColourSpace(name); }
  std::unique_ptr<ColourProcessor> ColourConversion(std::string_view from, std::string_view to) override {
    return oiio::ColourConversion(from, to);
  }
};

}  // namespace
}  // namespace fxhost

// The symbol the loader finds by the text of kImageLibraryFactory: extern "C" keeps the name
// unmangled, and default visibility keeps it exported whatever visibility the rest of the module
// is built with.
extern "C" __attribute__((visibility("default"))) fxhost::ImageLibrary* fxhost_image_library() {
  // A function-local static is built on the first call and lives until the module is unloaded, so
  // the returned pointer stays valid while the module is open.
  static fxhost::OiioImageLibrary library;
  return &library;
}
