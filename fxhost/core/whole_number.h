#pragma once
// A whole number written alone (no sign but '-', no spaces, nothing after it) that fits in an int.

#include <charconv>
#include <string_view>
#include <system_error>

namespace fxhost {

inline bool ParseWholeNumber(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace fxhost
