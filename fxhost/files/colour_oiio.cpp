// Colour conversions through OpenImageIO's colour configuration.
#include <OpenImageIO/color.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "fxhost/cli/input_error.h"
#include "fxhost/cli/quoted.h"
#include "fxhost/cli/text_compare.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/library_messages.h"

namespace fxhost {
namespace {

// The configuration, read once: the one $OCIO names, else OpenImageIO's built-in one. A $OCIO that
// names a missing or malformed configuration is an error, not a quiet fall-back to the built-in one,
// whose spaces may have the same names and other meanings.
OIIO::ColorConfig& ReadConfig() {
  static OIIO::ColorConfig config;
  return config;
}

const OIIO::ColorConfig& Config() {
  static const bool checked = [] {
    OIIO::ColorConfig& config = ReadConfig();
    const std::string reason = config.geterror(false);
    const char* named = std::getenv("OCIO");
    if (named != nullptr && *named != '\0' && config.configname() == "built-in") {
      throw InputError("$OCIO " + Quoted(named) + ": the colour configuration cannot be read" +
                       (reason.empty() ? std::string() : ": " + OneLineMessage({reason})));
    }
    return true;
  }();
  (void)checked;
  return ReadConfig();
}

}  // namespace

std::string KnownColourSpace(std::string_view name) {
  if (name.empty()) return {};
  const OIIO::ColorConfig& config = Config();
  for (const std::string& known : config.getColorSpaceNames()) {
    if (EqualNoCase(known, name)) return known;
  }
  if (const char* role = config.getColorSpaceNameByRole(name)) return role;
  return {};
}

std::string CheckColourSpace(std::string_view name, std::string_view what) {
  std::string known = KnownColourSpace(name);
  if (!known.empty()) return known;
  std::string names;
  for (const std::string& n : Config().getColorSpaceNames()) names += (names.empty() ? "" : ", ") + n;
  throw InputError(std::string(what) + ": unknown colour space \"" + std::string(name) +
                   "\" (the colour configuration has " + names + ")");
}

bool SameColourSpace(std::string_view a, std::string_view b) {
  if (EqualNoCase(a, b)) return true;
  const std::string known_a = KnownColourSpace(a);
  return !known_a.empty() && known_a == KnownColourSpace(b);
}

Image ConvertColour(const Image& image, std::string_view from, std::string_view to, host::PixelDepth depth) {
  if (SameColourSpace(from, to)) return ConvertDepth(image, depth);
  const OIIO::ColorConfig& config = Config();
  std::vector<OIIO::ColorProcessorHandle> steps{
      config.createColorProcessor(KnownColourSpace(from), KnownColourSpace(to))};
  if (!steps[0]) {
    // OpenImageIO's built-in configuration converts its spaces to and from linear only ("sRGB" to
    // "Rec709" is through "linear").
    steps = {config.createColorProcessor(KnownColourSpace(from), KnownColourSpace(kLinear)),
             config.createColorProcessor(KnownColourSpace(kLinear), KnownColourSpace(to))};
  }
  if (!steps[0] || !steps.back()) {
    throw InputError("no colour conversion from \"" + std::string(from) + "\" to \"" + std::string(to) +
                     "\" in the colour configuration");
  }
  Image pixels = ConvertDepth(image, host::PixelDepth::kFloat);
  ImageF& floats = std::get<ImageF>(pixels);
  // Four channels: the processor converts colour and leaves the fourth, alpha, as it is.
  constexpr std::ptrdiff_t kPixel = sizeof(RgbaF);
  for (const OIIO::ColorProcessorHandle& step : steps) {
    step->apply(reinterpret_cast<float*>(floats.pixels.data()), floats.width, floats.height, 4, sizeof(float),
                kPixel, kPixel * floats.width);
  }
  return depth == host::PixelDepth::kFloat ? pixels : ConvertDepth(pixels, depth);
}

}  // namespace fxhost
