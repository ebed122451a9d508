/*
 * Keeps a process-wide table of protected files keyed by file identity, so a write to any spelling
 * of one of them can be refused. The table is built on first use. It starts with fxhost's own
 * executable and the image library module beside it, when /proc/self/exe can be read. A mutex
 * guards the table, so files can be added and looked up from any thread.
 */
#include "fxhost/core/file_identity.h"

#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fxhost/core/folders.h"

namespace fxhost {
namespace {

class ProtectedFiles {
 public:
  ProtectedFiles() {
#ifndef _WIN32
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      Add(program, "fxhost itself");
      Add(program.parent_path() / kImageLibraryModule, "fxhost's image library module");
    }
#endif
  }

  void Add(const std::filesystem::path& file, std::string what) {
    const std::optional<FileId> id = IdentityOf(file);
    // A path that cannot be stat'ed has no identity, so it is neither added nor ever found.
    if (!id) return;
    const std::lock_guard lock(mutex_);
    // try_emplace keeps the first name given for a file; protecting it again changes nothing.
    files_.try_emplace(*id, std::move(what));
  }

  std::optional<std::string> Find(const std::filesystem::path& path) {
    const std::optional<FileId> id = IdentityOf(path);
    if (!id) return std::nullopt;
    const std::lock_guard lock(mutex_);
    const auto found = files_.find(*id);
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::mutex mutex_;
  std::map<FileId, std::string> files_;
};

ProtectedFiles& Protected() {
  // A function-local static is built once, on first use, even when several threads arrive
  // together.
  static ProtectedFiles files;
  return files;
}

}  // namespace

std::optional<FileId> IdentityOf(const std::filesystem::path& path) {
#ifdef _WIN32
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return FileId{0, 0, CanonicalPath(path).string()};
#else
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  // The canonical field stays empty here, so two identities compare by device and inode alone.
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), {}};
#endif
}

void ProtectFile(const std::filesystem::path& file, std::string what) {
  Protected().Add(file, std::move(what));
}

std::optional<std::string> ProtectedFileAt(const std::filesystem::path& path) {
  return Protected().Find(path);
}

}  // namespace fxhost
