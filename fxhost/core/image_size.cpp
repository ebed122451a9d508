/*
 * Parses a WIDTHxHEIGHT text and throws an InputError that quotes the text when it is malformed,
 * not positive, or beyond the size limits.
 */
#include "fxhost/core/image_size.h"

#include <string>

#include "fxhost/core/input_error.h"
#include "fxhost/core/whole_number.h"

namespace fxhost {
ImageSize ParseImageSize(std::string_view text) {
  const std::string quoted = "size \"" + std::string(text) + "\"";
  ImageSize size;
  // Either 'x' or 'X' separates the two numbers, and a '-' sign parses, so "-5x10" reaches the
  // next check and fails there.
  if (!ParseWholeNumberPair(text, "xX", size.width, size.height))
    throw InputError(quoted + ": expected WIDTHxHEIGHT, e.g. 1920x1080");
  if (size.width < 1 || size.height < 1) throw InputError(quoted + ": width and height must be at least 1");
  // Both sides can pass the side limit while the area fails: 20000x20000 is 400000000 pixels, more
  // than kMaxPixels of 2^28.
  if (size.width > kMaxSide || size.height > kMaxSide ||
      static_cast<long long>(size.width) * size.height > kMaxPixels) {
    throw InputError(quoted + ": larger than fxhost renders (at most " + std::to_string(kMaxSide) +
                     " a side and " + std::to_string(kMaxPixels) + " pixels)");
  }
  return size;
}

}  // namespace fxhost
