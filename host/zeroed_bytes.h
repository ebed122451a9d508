// Zeroed memory for the host's handles and worlds: from calloc, so a large block comes as fresh zero
// pages from the system without a clearing pass of its own.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace host {

struct FreeBytes {
  void operator()(std::byte* bytes) const noexcept { std::free(bytes); }
};
using ZeroedBytes = std::unique_ptr<std::byte[], FreeBytes>;

// `size` zeroed bytes; throws std::bad_alloc when memory runs out.
inline ZeroedBytes allocate_zeroed(std::size_t size) {
  ZeroedBytes bytes(static_cast<std::byte*>(std::calloc(size, 1)));
  if (bytes == nullptr) throw std::bad_alloc();
  return bytes;
}

}  // namespace host
