#pragma once
// A file that appears under its final name only when complete: it is written under a temporary name in
// the same folder and renamed over the final name on Commit(). Every write, the flush, the sync to the
// disk and the close are checked: a full disk or a vanished folder fails with one line naming the file
// and the system's reason, leaves nothing under the final name and removes the temporary file. A write
// that is killed leaves nothing under the final name (only, at worst, the hidden temporary file).

#include <cstddef>
#include <cstdio>
#include <filesystem>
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

  // Appends `size` bytes to the temporary file (made on the first call). Throws std::runtime_error
  // ("cannot write "FILE": REASON", the final name and the system's reason) when any byte cannot be
  // written; the temporary file is then removed.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

  // Flushes, syncs and closes what Write() wrote (each step checked, as Write), then renames the
  // temporary file to the final name, replacing a file of that name. A temporary file written by
  // someone else (temp_path()) is renamed as it is. Throws std::runtime_error naming the final file
  // and the reason when any step fails (the temporary file is then removed).
  void Commit();

 private:
  [[noreturn]] void Fail(int error_number);

  std::filesystem::path final_;
  std::filesystem::path temp_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

// Writes `contents` to `path` through an AtomicFile; throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// "cannot write "FILE": REASON", the one line every failed write of fxhost gives.
std::string CannotWrite(const std::filesystem::path& path, std::string_view reason);

}  // namespace fxhost
