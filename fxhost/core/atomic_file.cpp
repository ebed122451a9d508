#include "fxhost/core/atomic_file.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "fxhost/core/file_identity.h"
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

constexpr std::string_view kPart = ".part-";
constexpr std::size_t kUniqueBytes = 16 + 1 + 20;  // UniqueSuffix() at its longest

// FNV-1a: a hash of a name that is the same in every run and on every machine of a farm.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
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

// Whether `path` names a file through the process's descriptors (/proc/self/fd/1, /dev/fd/1): it is
// the open file of the descriptor, a pipe or a terminal as well as a file, whatever its link says.
bool IsDescriptorPath(const std::filesystem::path& path) {
  const std::string text = path.string();
  return text.starts_with("/proc/") || text.starts_with("/dev/fd/");
}

#ifndef _WIN32
// The number N of a path naming this process's descriptor N (/proc/self/fd/N, /dev/fd/N), else -1.
int OwnDescriptorNumber(const std::filesystem::path& path) {
  const std::string text = path.string();
  for (const std::string_view prefix : {std::string_view("/proc/self/fd/"), std::string_view("/dev/fd/")}) {
    if (!text.starts_with(prefix) || text.size() == prefix.size() || text.size() > prefix.size() + 6)
      continue;
    int number = 0;
    for (const char c : text.substr(prefix.size())) {
      if (c < '0' || c > '9') return -1;
      number = number * 10 + (c - '0');
    }
    return number;
  }
  return -1;
}
#endif

// `path` with its symbolic links followed to the file they lead to, which need not exist yet, or up to
// a descriptor's name (/dev/stdout: /proc/self/fd/1), when `by_descriptor` is set. A loop of links is
// left as it is (writing it then fails with the system's reason).
std::filesystem::path LinkTarget(const std::filesystem::path& path, bool& by_descriptor) {
  std::filesystem::path target = path;
  std::error_code error;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, error); ++hops) {
    if ((by_descriptor = IsDescriptorPath(target))) return target;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) return target;
    target = NormalPath(next.is_absolute() ? next : target.parent_path() / next);
  }
  by_descriptor = IsDescriptorPath(target);
  return target;
}

// Whether `path` exists and is neither a regular file nor a folder: a device, a FIFO, a socket.
bool IsStream(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace

std::string CannotWrite(const std::filesystem::path& path, std::string_view reason) {
  return "cannot write " + Quoted(path) + ": " + std::string(reason);
}

std::string TemporaryNamePrefix(const std::filesystem::path& final_path) {
  // "." NAME ".part-" UNIQUE must fit the file system's limit. A NAME too long for that is shortened
  // and a hash of the whole NAME added, so that two long names alike in their first bytes never share
  // temporary names (nor take each other's for leftovers).
  const std::string name = final_path.filename().string();
  const std::size_t limit = NameMax(final_path.parent_path());
  const std::size_t fixed = 1 + kPart.size() + kUniqueBytes;
  const std::size_t room = limit > fixed ? limit - fixed : 0;
  if (name.size() <= room) return "." + name + std::string(kPart);
  char hash[24];
  std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(NameHash(name)));
  const std::size_t hash_bytes = std::strlen(hash);
  return "." + ShortenedName(name, room > hash_bytes ? room - hash_bytes : 0) + hash + std::string(kPart);
}

AtomicFile::AtomicFile(std::filesystem::path final_path) : final_(NormalPath(final_path)) {
  bool by_descriptor = false;
  target_ = LinkTarget(final_, by_descriptor);
  streamed_ = by_descriptor || IsStream(target_);
  temp_ = target_;
  if (!streamed_) temp_.replace_filename(TemporaryNamePrefix(target_) + UniqueSuffix());
}

AtomicFile::~AtomicFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!committed_ && !streamed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
  CloseLock();
}

void AtomicFile::CloseLock() {
#ifndef _WIN32
  if (lock_ >= 0) close(lock_);
#endif
  lock_ = -1;
}

void AtomicFile::Fail(int error_number) {
  Fail(error_number != 0 ? std::strerror(error_number) : "write failed");
}

void AtomicFile::Fail(std::string_view reason) {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!streamed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
  CloseLock();
  throw std::runtime_error(CannotWrite(final_, reason));
}

#ifndef _WIN32
void AtomicFile::StreamThrough(int fd) {
  const int stream_fd = dup(fd);
  if (stream_fd < 0 || (stream_ = fdopen(stream_fd, "wb")) == nullptr) {
    const int error = errno;
    if (stream_fd >= 0) close(stream_fd);
    Fail(error);
  }
}
#endif

void AtomicFile::Open() {
  if (stream_ != nullptr) return;
  if (const auto what = ProtectedFileAt(target_)) Fail("it is " + *what + ", which fxhost never writes over");
  errno = 0;
  if (streamed_) {
#ifndef _WIN32
    // One of this process's own descriptors (/dev/stdout): written through that descriptor, so what
    // the program wrote there before and writes after stays in order around it, whatever it leads to.
    if (const int own = OwnDescriptorNumber(temp_); own >= 0) {
      std::fflush(nullptr);
      StreamThrough(own);
      return;
    }
#endif
    // Appended: a device or FIFO named by its own path, or another process's descriptor.
    stream_ = std::fopen(temp_.string().c_str(), "ab");
    if (stream_ == nullptr) Fail(errno);
    return;
  }
#ifdef _WIN32
  stream_ = std::fopen(temp_.string().c_str(), "wb");
  if (stream_ == nullptr) Fail(errno);
#else
  // Made new, then locked; a run removing leftovers may take the file in the moment between the two,
  // so the name is checked to be still this file once the lock is held (else made again).
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(errno);
    struct stat held {
    }, named{};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 || stat(temp_.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      close(fd);
      continue;
    }
    lock_ = fd;
    StreamThrough(fd);
    return;
  }
  Fail("its temporary file was taken away again and again as it was made");
#endif
}

void AtomicFile::Write(const void* data, std::size_t size) {
  Open();
  errno = 0;
  if (size != 0 && std::fwrite(data, 1, size, stream_) != size) Fail(errno);
}

void AtomicFile::Commit() {
  if (stream_ == nullptr && streamed_) {
    committed_ = true;  // nothing written: a stream has nothing to sync or rename
    return;
  }
  if (stream_ == nullptr) {
    // Written by someone else (a library, a program) without Open(): synced here all the same.
    errno = 0;
    stream_ = std::fopen(temp_.string().c_str(), "rb");
    if (stream_ == nullptr) Fail(errno);
  }
  {
    errno = 0;
    if (std::fflush(stream_) != 0 || (!streamed_ && !Synced(stream_))) Fail(errno);
    std::FILE* stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0) Fail(errno);
  }
  if (streamed_) {
    committed_ = true;
    return;
  }
  // Checked again at the last moment: the target may have become a protected file since (a link).
  if (const auto what = ProtectedFileAt(target_)) Fail("it is " + *what + ", which fxhost never writes over");
  std::error_code error;
  std::filesystem::rename(temp_, target_, error);
  if (error) Fail(error.message());
  committed_ = true;
  CloseLock();  // after the rename: until then the lock keeps other runs from taking the file
}

bool RemoveIfLeftover(const std::filesystem::path& path) {
  std::error_code error;
#ifdef _WIN32
  // A file another process is writing cannot be removed there.
  return std::filesystem::remove(path, error);
#else
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool removed = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = std::filesystem::remove(path, error);
  close(fd);
  return removed;
#endif
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  file.Commit();
}

}  // namespace fxhost
