// The image library of a build without one (ZELKRA_IMAGE_FILES off): every file is unreadable and
// unwritable, with a message that says why; the colour configuration knows the two spaces fxhost names
// itself and converts between none.
#include <stdexcept>
#include <string>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/core/text_compare.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/image_library.h"

namespace fxhost {
namespace {

class NoImageLibrary final : public ImageLibrary {
 public:
  std::unique_ptr<ImageFileReader> OpenImageFile(const std::filesystem::path& path,
                                                 const LibraryMessages&) override {
    throw InputError(Quoted(path) + ": this fxhost is built without image files (use the test card)");
  }
  std::vector<unsigned char> EncodeImageFile(const std::filesystem::path&, const FrameRows&, FileFormat,
                                             std::string_view, const ExrSettings&,
                                             const LibraryMessages&) override {
    throw std::runtime_error("this fxhost is built without image files");
  }
  std::vector<std::string> ColourSpaces() override { return {std::string(kSrgb), std::string(kLinear)}; }
  std::string KnownColourSpace(std::string_view name) override {
    for (std::string_view known : {kSrgb, kLinear}) {
      if (EqualNoCase(known, name)) return std::string(known);
    }
    return {};
  }
  std::unique_ptr<ColourProcessor> ColourConversion(std::string_view from, std::string_view to) override {
    throw InputError("this fxhost is built without colour conversions (from \"" + std::string(from) +
                     "\" to \"" + std::string(to) + "\")");
  }
};

}  // namespace

ImageLibrary& Images() {
  static NoImageLibrary library;
  return library;
}

}  // namespace fxhost
