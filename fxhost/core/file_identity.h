#pragma once
// Which file a path names, as the system knows it (device and inode, links followed), and the files
// fxhost must never write over: the program itself, its image library module, the plug-in it runs.
// Two spellings of one file ("./a.png", a link, a hard link, a bind mount) are one file here.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fxhost {

// The image library module's file name, looked for in the folder of the running program.
inline constexpr const char* kImageLibraryModule = "fxhost_image_library.so";

struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string canonical;  // where the system has no inode numbers (Windows): the canonical path
  auto operator<=>(const FileId&) const = default;
};

// The file `path` names (links followed), or nothing when it does not exist.
std::optional<FileId> IdentityOf(const std::filesystem::path& path);

// Marks `file` as one fxhost must never write over, `what` naming it in messages ("the plug-in").
// The program and its image library module are marked from the start. From any thread.
void ProtectFile(const std::filesystem::path& file, std::string what);

// What `path` is when it names a protected file ("fxhost itself"), nothing otherwise.
std::optional<std::string> ProtectedFileAt(const std::filesystem::path& path);

}  // namespace fxhost
