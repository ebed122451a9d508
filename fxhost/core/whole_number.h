#pragma once
// Whole numbers written alone (no sign but '-', no spaces, nothing after them) that fit in an int.

#include <charconv>
#include <string_view>
#include <system_error>

namespace fxhost {

inline bool ParseWholeNumber(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Two whole numbers either side of the first of `separators`, as in "1920x1080" or "3/8"; false
// without a separator or when either side is not a whole number.
inline bool ParseWholeNumberPair(std::string_view text, std::string_view separators, int& first,
                                 int& second) {
  const auto at = text.find_first_of(separators);
  return at != std::string_view::npos && ParseWholeNumber(text.substr(0, at), first) &&
         ParseWholeNumber(text.substr(at + 1), second);
}

}  // namespace fxhost
