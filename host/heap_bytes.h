// Memory from the C library for the host's handles and worlds, freed with free().
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace host {

struct FreeBytes {
  void operator()(std::byte* bytes) const noexcept { std::free(bytes); }
};
using HeapBytes = std::unique_ptr<std::byte[], FreeBytes>;

// `size` zeroed bytes, from calloc: a large block comes as fresh zero pages from the system without
// a clearing pass of its own. Throws std::bad_alloc when memory runs out.
inline HeapBytes allocate_zeroed(std::size_t size) {
  HeapBytes bytes(static_cast<std::byte*>(std::calloc(size, 1)));
  if (bytes == nullptr) throw std::bad_alloc();
  return bytes;
}

// `size` bytes as the C library hands them out, not cleared: whatever a block freed earlier left
// there. Throws std::bad_alloc when memory runs out.
inline HeapBytes allocate_uncleared(std::size_t size) {
  HeapBytes bytes(static_cast<std::byte*>(std::malloc(size)));
  if (bytes == nullptr) throw std::bad_alloc();
  return bytes;
}

}  // namespace host
