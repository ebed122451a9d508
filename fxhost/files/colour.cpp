// Colour spaces and conversions over the image library's colour configuration (image_library.h): what
// can be answered without it (no space, two names of one space, a conversion within one space) is
// answered here, so the common renders never open it.
#include "fxhost/files/colour.h"

#include <algorithm>
#include <vector>

#include "fxhost/core/input_error.h"
#include "fxhost/core/text_compare.h"
#include "fxhost/files/image_library.h"
#include "sampling/channel.h"

namespace fxhost {
namespace {

// Rows a conversion turns into float and back at once: a few, so the picture is never copied whole.
constexpr int kBandRows = 16;

// `from` converted into `to` through `processor`, a band of rows at a time in red, green, blue, alpha
// floats.
void ConvertBands(const FrameRows& from, const WritableRows& to, const ColourProcessor& processor) {
  const int band_rows = std::min(kBandRows, from.height);
  std::vector<float> band(static_cast<std::size_t>(from.width) * band_rows * 4);
  for (int first = 0; first < from.height; first += kBandRows) {
    const int count = std::min(kBandRows, from.height - first);
    host::visit_depth(from.depth, [&]<typename Pixel>() {
      float* out = band.data();
      for (int y = first; y < first + count; ++y) {
        const Pixel* in = from.pixels<Pixel>(y);
        for (int x = 0; x < from.width; ++x) {
          for (auto c : {in[x].red, in[x].green, in[x].blue, in[x].alpha})
            *out++ = sampling::convert_channel<float>(c);
        }
      }
    });
    processor.Apply(band.data(), from.width * count);
    host::visit_depth(to.depth, [&]<typename Pixel>() {
      using T = decltype(Pixel::alpha);
      const float* in = band.data();
      for (int y = first; y < first + count; ++y) {
        Pixel* out = to.pixels<Pixel>(y);
        for (int x = 0; x < from.width; ++x, in += 4) {
          out[x] = Pixel{sampling::convert_channel<T>(in[3]), sampling::convert_channel<T>(in[0]),
                         sampling::convert_channel<T>(in[1]), sampling::convert_channel<T>(in[2])};
        }
      }
    });
  }
}

}  // namespace

std::string KnownColourSpace(std::string_view name) {
  if (name.empty()) return {};
  return Images().KnownColourSpace(name);
}

std::string CheckColourSpace(std::string_view name, std::string_view what) {
  std::string known = KnownColourSpace(name);
  if (!known.empty()) return known;
  std::string names;
  for (const std::string& n : Images().ColourSpaces()) names += (names.empty() ? "" : ", ") + n;
  throw InputError(std::string(what) + ": unknown colour space \"" + std::string(name) +
                   "\" (the colour configuration has " + names + ")");
}

bool SameColourSpace(std::string_view a, std::string_view b) {
  if (EqualNoCase(a, b)) return true;  // as the configuration answers it, without opening the library
  const std::string known_a = KnownColourSpace(a);
  return !known_a.empty() && known_a == KnownColourSpace(b);
}

host::WorldBuffer ConvertColour(const FrameRows& rows, std::string_view from, std::string_view to,
                                host::PixelDepth depth) {
  host::WorldBuffer converted(rows.width, rows.height, depth);
  if (SameColourSpace(from, to)) {
    ConvertRows(rows, converted);
  } else {
    const std::unique_ptr<ColourProcessor> processor = Images().ColourConversion(from, to);
    ConvertBands(rows, converted, *processor);
  }
  return converted;
}

void ConvertColourBands(const FrameRows& rows, std::string_view from, std::string_view to,
                        const TakeBand& take) {
  host::WorldBuffer band(rows.width, std::min(kBandRows, rows.height), host::PixelDepth::kFloat);
  const bool same = SameColourSpace(from, to);
  const std::unique_ptr<ColourProcessor> processor = same ? nullptr : Images().ColourConversion(from, to);
  for (int first = 0; first < rows.height; first += kBandRows) {
    const int count = std::min(kBandRows, rows.height - first);
    const WritableRows converted = WritableRows(band).band(0, count);
    if (same) {
      ConvertRows(rows.band(first, count), converted);
    } else {
      ConvertBands(rows.band(first, count), converted, *processor);
    }
    take(first, converted);
  }
}

host::WorldBuffer ConvertColour(host::WorldBuffer&& world, std::string_view from, std::string_view to,
                                host::PixelDepth depth) {
  if (world.depth() == depth && SameColourSpace(from, to)) return std::move(world);
  return ConvertColour(FrameRows(world), from, to, depth);
}

}  // namespace fxhost
