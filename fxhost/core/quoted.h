// How fxhost's messages name a file or a value: in double quotes, as the user typed or will find it,
// with what a terminal or a log would not show as it is spelled out: control characters (a newline, an
// escape sequence) as \n, \t, \r or \xNN, and bytes that are not UTF-8 as \xNN.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fxhost {

// The length of the UTF-8 sequence at the start of `text`, 0 when it does not start with one.
inline std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned int code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  return overlong || surrogate || code > 0x10ffff ? 0 : length;
}

// `text` with every byte that is not part of a UTF-8 character as \xNN and, with `controls`, every
// control character spelled out too.
inline std::string EscapedText(std::string_view text, bool controls = true) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  const auto hex = [&](unsigned char c) {
    escaped += "\\x";
    escaped += kHex[c >> 4];
    escaped += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      hex(c);
      ++i;
      continue;
    }
    if (controls && (c < 0x20 || c == 0x7f)) {
      if (c == '\n') {
        escaped += "\\n";
      } else if (c == '\t') {
        escaped += "\\t";
      } else if (c == '\r') {
        escaped += "\\r";
      } else {
        hex(c);
      }
    } else {
      escaped.append(text.substr(i, length));
    }
    i += length;
  }
  return escaped;
}

inline std::string Quoted(std::string_view text) {
  return "\"" + EscapedText(text) + "\"";
}

inline std::string Quoted(const std::string& text) {
  return Quoted(std::string_view(text));
}

inline std::string Quoted(const char* text) {
  return Quoted(std::string_view(text));
}

inline std::string Quoted(const std::filesystem::path& path) {
  return Quoted(std::string_view(path.string()));
}

}  // namespace fxhost
