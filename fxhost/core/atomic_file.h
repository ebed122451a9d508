#pragma once
// A file that appears under its final name only when complete: it is written under a temporary name in
// the same folder and renamed over the final name on Commit(). Every write, the flush, the sync to the
// disk and the close are checked: a full disk or a vanished folder fails with one line naming the file
// and the system's reason, leaves nothing under the final name and removes the temporary file. A write
// that is killed leaves nothing under the final name (only, at worst, the hidden temporary file).
//
// What is never replaced:
// - a protected file (file_identity.h: fxhost itself, its module, the plug-in): refused;
// - a final name that exists and is not a regular file or a folder (/dev/null, a FIFO), or that names
//   a descriptor's file (/dev/stdout, /proc/self/fd/1, whatever it is): it is written in place, as a
//   stream (appended), with no temporary file;
// - a symbolic link: the file it leads to is what is written (atomically, in that file's folder).
//
// The temporary file is locked (flock) for as long as its writer lives, so that a run removing what an
// earlier, killed run left (leftovers.h) never removes a file another run is still writing.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace fxhost {

class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path final_path);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& temp_path() const { return temp_; }
  const std::filesystem::path& final_path() const { return final_; }
  // Whether the final name is written in place as a stream (a device, a FIFO): temp_path() is then the
  // final file itself.
  bool streamed() const { return streamed_; }

  // Makes (and locks) the temporary file, or opens the stream, when not done yet: a library that writes
  // temp_path() by name is handed it only after this. Throws as Write().
  void Open();

  // Appends `size` bytes to the temporary file (made on the first call). Throws std::runtime_error
  // ("cannot write "FILE": REASON", the final name and the system's reason) when any byte cannot be
  // written; the temporary file is then removed.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

  // Flushes, syncs and closes what Write() wrote (each step checked, as Write), then renames the
  // temporary file to the final name, replacing a file of that name. A temporary file written by
  // someone else (temp_path(), after Open()) is renamed as it is. Throws std::runtime_error naming the
  // final file and the reason when any step fails (the temporary file is then removed).
  void Commit();

 private:
  [[noreturn]] void Fail(int error_number);
  [[noreturn]] void Fail(std::string_view reason);
  void CloseLock();
#ifndef _WIN32
  // Writes through a duplicate of `fd`, which stays open: the stream's close leaves it be.
  void StreamThrough(int fd);
#endif

  std::filesystem::path final_;   // as given, for messages
  std::filesystem::path target_;  // the file replaced: the final name with its links followed
  std::filesystem::path temp_;
  std::FILE* stream_ = nullptr;
  int lock_ = -1;  // the temporary file, held open (and locked) until it is renamed or removed
  bool streamed_ = false;
  bool committed_ = false;
};

// The beginning every temporary name of `final_path` has (".NAME.part-", NAME shortened and made unique
// by a hash of the whole name when the whole would not fit the file system's limit).
std::string TemporaryNamePrefix(const std::filesystem::path& final_path);

// Removes the temporary file `path` when it has no living writer (nobody holds its lock): a leftover.
// Returns whether it was removed.
bool RemoveIfLeftover(const std::filesystem::path& path);

// Writes `contents` to `path` through an AtomicFile; throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// "cannot write "FILE": REASON", the one line every failed write of fxhost gives.
std::string CannotWrite(const std::filesystem::path& path, std::string_view reason);

}  // namespace fxhost
