/*
 * Finds the file system's limit on the length of one name and checks or trims names against it.
 * CheckNameLengths asks NameMax once, for the path's parent folder, and tests every component of
 * the path; ShortenedName cuts a name at a UTF-8 character boundary.
 */
#include "fxhost/core/name_limit.h"

#include <system_error>

#include "fxhost/core/input_error.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fxhost {
namespace {

constexpr std::size_t kCommonNameMax = 255;

}  // namespace

std::size_t NameMax(const std::filesystem::path& folder) {
#ifdef _WIN32
  (void)folder;
  return kCommonNameMax;
#else
  std::filesystem::path existing = folder.empty() ? "." : folder;
  std::error_code error;
  // Climbs to the nearest existing directory for pathconf. A relative path ends at ".", an
  // absolute one at its root.
  while (!std::filesystem::is_directory(existing, error) && existing.has_relative_path())
    existing = existing.parent_path().empty() ? "." : existing.parent_path();
  const long limit = pathconf(existing.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : kCommonNameMax;
#endif
}

void CheckNameLengths(const std::filesystem::path& path, std::string_view option) {
  const std::size_t limit = NameMax(path.parent_path());
  for (const std::filesystem::path& part : path) {
    const std::string name = part.string();
    if (name.size() <= limit) continue;
    throw InputError(std::string(option) + " \"" + path.string() + "\": the name \"" + name + "\" is " +
                     std::to_string(name.size()) + " bytes, more than the file system takes (" +
                     std::to_string(limit) + ")");
  }
}

std::string ShortenedName(std::string_view name, std::size_t bytes) {
  if (name.size() <= bytes) return std::string(name);
  // The cut starts just past the kept bytes: for "é" (0xC3 0xA9) kept to 1 byte, name[1] is a
  // continuation byte, so end backs up to 0.
  std::size_t end = bytes;
  // Back up over continuation bytes (10xxxxxx) to the start of the character that does not fit.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return std::string(name.substr(0, end));
}

}  // namespace fxhost
