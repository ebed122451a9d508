// Library messages as one line (library_messages.h): plain text work, also in the image library module.
#include <algorithm>

#include "fxhost/files/library_messages.h"

namespace fxhost {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string OneLineMessage(const std::vector<std::string_view>& pieces) {
  std::vector<std::string_view> lines;
  for (std::string_view piece : pieces) {
    std::size_t start = 0;
    while (start <= piece.size()) {
      const std::size_t end = std::min(piece.find('\n', start), piece.size());
      std::string_view line = Trimmed(piece.substr(start, end - start));
      for (std::string_view prefix : {"libpng error: ", "libpng warning: "}) {
        if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
      }
      if (!line.empty()) lines.push_back(line);
      start = end + 1;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool contained = false;
    for (std::size_t j = 0; j < lines.size() && !contained; ++j) {
      // A line inside a longer one (or an earlier copy of itself) says nothing new.
      contained = j != i && lines[j].find(lines[i]) != std::string_view::npos &&
                  (lines[j].size() > lines[i].size() || j < i);
    }
    if (contained) continue;
    if (!joined.empty()) joined += "; ";
    joined += lines[i];
  }
  return joined;
}

}  // namespace fxhost
