// The image library module's entry point: the table of its own image-file and colour functions. The
// module is linked with -Bsymbolic, so these are its definitions, not the program's forwarders of the
// same names.
#include "fxhost/files/colour.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/image_library.h"

extern "C" __attribute__((visibility("default"))) const fxhost::ImageLibraryFunctions*
fxhost_image_library_functions() {
  using WriteImage =
      void (*)(const std::filesystem::path&, const fxhost::Image&, fxhost::FileFormat, std::string_view);
  using WriteRows =
      void (*)(const std::filesystem::path&, const fxhost::FrameRows&, fxhost::FileFormat, std::string_view);
  static const fxhost::ImageLibraryFunctions functions{fxhost::ReadImageFile,
                                                       static_cast<WriteImage>(fxhost::WriteImageFile),
                                                       static_cast<WriteRows>(fxhost::WriteImageFile),
                                                       fxhost::KnownColourSpace,
                                                       fxhost::CheckColourSpace,
                                                       fxhost::SameColourSpace,
                                                       fxhost::ConvertColour};
  return &functions;
}
