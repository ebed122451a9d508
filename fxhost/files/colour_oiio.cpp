// Colour spaces and conversions through OpenImageIO's colour configuration, in the image library module
// (see image_library.h).
#include <OpenImageIO/color.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/core/text_compare.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/oiio_image_library.h"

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

// The steps of one conversion, each on red, green, blue and alpha floats.
class OiioColourProcessor final : public ColourProcessor {
 public:
  explicit OiioColourProcessor(std::vector<OIIO::ColorProcessorHandle> steps) : steps_(std::move(steps)) {}
  void Apply(float* rgba, int pixels) const override {
    // Four channels: the processor converts colour and leaves the fourth, alpha, as it is.
    constexpr std::ptrdiff_t kPixel = 4 * sizeof(float);
    for (const OIIO::ColorProcessorHandle& step : steps_)
      step->apply(rgba, pixels, 1, 4, sizeof(float), kPixel, kPixel * pixels);
  }

 private:
  std::vector<OIIO::ColorProcessorHandle> steps_;
};

}  // namespace

std::vector<std::string> oiio::ColourSpaces() {
  return Config().getColorSpaceNames();
}

std::string oiio::KnownColourSpace(std::string_view name) {
  if (name.empty()) return {};
  const OIIO::ColorConfig& config = Config();
  for (const std::string& known : config.getColorSpaceNames()) {
    if (EqualNoCase(known, name)) return known;
  }
  if (const char* role = config.getColorSpaceNameByRole(name)) return role;
  return {};
}

std::unique_ptr<ColourProcessor> oiio::ColourConversion(std::string_view from, std::string_view to) {
  const OIIO::ColorConfig& config = Config();
  const std::string in = KnownColourSpace(from), out = KnownColourSpace(to);
  std::vector<OIIO::ColorProcessorHandle> steps{config.createColorProcessor(in, out)};
  if (!steps[0]) {
    // OpenImageIO's built-in configuration converts its spaces to and from linear only ("sRGB" to
    // "Rec709" is through "linear").
    const std::string linear = KnownColourSpace(kLinear);
    steps = {config.createColorProcessor(in, linear), config.createColorProcessor(linear, out)};
  }
  if (!steps[0] || !steps.back()) {
    throw InputError("no colour conversion from \"" + std::string(from) + "\" to \"" + std::string(to) +
                     "\" in the colour configuration");
  }
  return std::make_unique<OiioColourProcessor>(std::move(steps));
}

}  // namespace fxhost
