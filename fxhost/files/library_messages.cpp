#include "fxhost/files/library_messages.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#if defined(__GLIBC__)
#include <unistd.h>

#include <cerrno>
#define FXHOST_ROUTES_STDERR 1
#else
#define FXHOST_ROUTES_STDERR 0
#endif

namespace fxhost {
namespace {

// The capture of the calling thread, when it has one open.
thread_local std::string* t_capture = nullptr;

#if FXHOST_ROUTES_STDERR
// Text written to the routed `stderr`: into the thread's capture, else on to file descriptor 2.
ssize_t WriteRouted(void* /*cookie*/, const char* data, std::size_t size) {
  if (t_capture != nullptr) {
    t_capture->append(data, size);
    return static_cast<ssize_t>(size);
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(STDERR_FILENO, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += static_cast<std::size_t>(written);
  }
  return static_cast<ssize_t>(size);
}
#endif

}  // namespace

void RouteLibraryMessages() {
#if FXHOST_ROUTES_STDERR
  static std::once_flag once;
  std::call_once(once, [] {
    const cookie_io_functions_t functions{nullptr, WriteRouted, nullptr, nullptr};
    FILE* routed = fopencookie(nullptr, "w", functions);
    if (routed == nullptr) return;
    std::setvbuf(routed, nullptr, _IONBF, 0);
    // The C library lets a program set its standard streams; libraries read `stderr` when they print.
    stderr = routed;
  });
#endif
}

LibraryMessages::LibraryMessages() {
  RouteLibraryMessages();
  t_capture = &text_;
}

LibraryMessages::~LibraryMessages() {
  t_capture = nullptr;
}

}  // namespace fxhost
