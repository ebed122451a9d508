#pragma once
// How the program's large buffers (frames, pictures, the encoder's pixels) are kept by the C library.

namespace fxhost {

// Has every buffer of a megabyte or more mapped from the system on its own and given back when freed.
// glibc otherwise raises that size each time such a buffer is freed, after which frames come from the
// threads' heaps, which keep what they free: a movie of many frames then grows the program by a frame
// or more per frame encoded. Call once at start, before any thread. Does nothing on other C libraries.
void ReturnLargeBuffersToSystem();

}  // namespace fxhost
