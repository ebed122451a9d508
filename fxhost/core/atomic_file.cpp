#include "fxhost/core/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "fxhost/core/folders.h"
#include "fxhost/core/name_limit.h"
#include "fxhost/core/quoted.h"

namespace fxhost {
namespace {

// A name no other writer picks: a random number fixed per process and a counter.
std::string UniqueSuffix() {
  static const unsigned long long process_tag = [] {
    std::random_device device;
    return (static_cast<unsigned long long>(device()) << 32) ^ device();
  }();
  static std::atomic<unsigned long long> counter{0};
  char text[48];
  std::snprintf(text, sizeof text, "%016llx-%llu", process_tag, counter.fetch_add(1));
  return text;
}

// Sends what the system holds of `stream`'s file to the disk, so that a failure the system reports
// only on write-back (a network file system, a quota) is seen here and not after the rename.
bool Synced(std::FILE* stream) {
#ifdef _WIN32
  return _commit(_fileno(stream)) == 0;
#else
  return fsync(fileno(stream)) == 0 || errno == EINVAL;  // EINVAL: a file that cannot be synced
#endif
}

}  // namespace

std::string CannotWrite(const std::filesystem::path& path, std::string_view reason) {
  return "cannot write " + Quoted(path) + ": " + std::string(reason);
}

AtomicFile::AtomicFile(std::filesystem::path final_path) : final_(NormalPath(final_path)) {
  // "." NAME ".part-" UNIQUE; a long NAME is shortened so that the whole fits the file system's limit
  // (the unique part alone keeps it apart from every other temporary name).
  const std::string suffix = ".part-" + UniqueSuffix();
  const std::size_t limit = NameMax(final_.parent_path());
  const std::size_t room = limit > suffix.size() + 1 ? limit - suffix.size() - 1 : 0;
  temp_ = final_;
  temp_.replace_filename("." + ShortenedName(final_.filename().string(), room) + suffix);
}

AtomicFile::~AtomicFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
}

void AtomicFile::Fail(int error_number) {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove(temp_, ignored);
  throw std::runtime_error(
      CannotWrite(final_, error_number != 0 ? std::strerror(error_number) : "write failed"));
}

void AtomicFile::Write(const void* data, std::size_t size) {
  errno = 0;
  if (stream_ == nullptr) {
    stream_ = std::fopen(temp_.string().c_str(), "wb");
    if (stream_ == nullptr) Fail(errno);
  }
  if (size != 0 && std::fwrite(data, 1, size, stream_) != size) Fail(errno);
}

void AtomicFile::Commit() {
  if (stream_ == nullptr) {
    // Written by someone else (a library, a program): synced here all the same.
    errno = 0;
    stream_ = std::fopen(temp_.string().c_str(), "rb");
    if (stream_ == nullptr) Fail(errno);
  }
  {
    errno = 0;
    if (std::fflush(stream_) != 0 || !Synced(stream_)) Fail(errno);
    std::FILE* stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0) Fail(errno);
  }
  std::error_code error;
  std::filesystem::rename(temp_, final_, error);
  if (error) {
    const std::string reason = error.message();
    std::filesystem::remove(temp_, error);
    throw std::runtime_error(CannotWrite(final_, reason));
  }
  committed_ = true;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  file.Commit();
}

}  // namespace fxhost
