/*
 * Checks and makes the folders of output files and normalises paths. CheckFolderCanBeMade walks up
 * from a file's folder to the nearest folder that exists and proves it writable by creating a
 * probe file; it makes nothing itself. MakeFoldersFor later creates each distinct folder once.
 * NormalPath and CanonicalPath give the lexical and the system-resolved form of a name.
 */
#include "fxhost/core/folders.h"

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"

namespace fxhost {
namespace {

// Whether a new file can be created in `folder`: the one sure test is to create one (under a temporary
// name of its own, removed again).
bool FolderTakesFiles(const std::filesystem::path& folder) {
  // The probe is never committed, so its destructor removes the file. `out` is destroyed first, so
  // the file is closed before that removal.
  AtomicFile probe(folder / ".fxhost-write-test");
  std::ofstream out(probe.temp_path());
  return out.is_open();
}

}  // namespace

void CheckFolderCanBeMade(const std::filesystem::path& file, std::string_view what) {
  const std::filesystem::path normal = NormalPath(file);
  const std::filesystem::path folder = normal.parent_path().empty() ? "." : normal.parent_path();
  std::error_code error;
  std::filesystem::path existing = folder;
  // The walk stops at the first path that exists, or at one with no relative part (a root or ".").
  // For "out/a/b/f.png" with only "out" present, it tries "out/a/b", then "out/a", then "out".
  while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) {
    existing = existing.parent_path().empty() ? "." : existing.parent_path();
  }
  if (!std::filesystem::is_directory(existing, error)) {
    throw InputError(std::string(what) + ": the folder " + Quoted(folder) +
                     " cannot be made: " + Quoted(existing) + " is not a folder");
  }
  if (!FolderTakesFiles(existing))
    throw InputError(std::string(what) + ": the folder " + Quoted(existing) + " is not writable");
}

std::filesystem::path NormalPath(const std::filesystem::path& path) {
  for (const auto& part : path) {
    // lexically_normal is applied only when a dot part is present, so any other path, trailing
    // separators included, comes back exactly as given.
    if (part == "." || part == "..") {
      std::filesystem::path normal = path.lexically_normal();
      return normal.empty() ? std::filesystem::path(".") : normal;
    }
  }
  return path;
}

std::filesystem::path CanonicalPath(const std::filesystem::path& path) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(path, error);
  // If weakly_canonical fails, the result falls back to the absolute path normalised lexically,
  // without following links.
  return error ? std::filesystem::absolute(path, error).lexically_normal() : canonical;
}

void MakeFoldersFor(std::span<const std::filesystem::path> files) {
  // The set collapses files that share a folder, so each folder is made once. An empty parent (a
  // bare file name) means the current folder and is skipped.
  std::set<std::filesystem::path> folders;
  for (const auto& file : files) folders.insert(NormalPath(file).parent_path());
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the folder " + Quoted(folder) + ": " + error.message());
  }
}

}  // namespace fxhost
