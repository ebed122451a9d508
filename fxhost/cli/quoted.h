// How fxhost's messages name a file or a value: in double quotes, as the user typed or will find it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fxhost {

inline std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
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
