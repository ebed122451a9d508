#include "fxhost/core/large_buffers.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fxhost {

void ReturnLargeBuffersToSystem() {
#if defined(__GLIBC__)
  // Setting the size fixes it: glibc no longer moves it as buffers are freed.
  constexpr int kLargeBuffer = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

}  // namespace fxhost
