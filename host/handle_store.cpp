/*
 * Keeps each block in a map keyed by its handle, the address of the block's master pointer. Each
 * change is made under mutex_ and recorded in the ledger after the mutex is released. Unknown
 * handles are noted as misuse.
 */
#include "host/handle_store.h"

#include <sstream>

namespace host {

namespace {

// The handle's address is printed so a misuse note can be matched to the handle a plug-in used.
std::string unknown_handle(const char* what, PF_Handle handle) {
  std::ostringstream os;
  os << what << " of an unknown handle " << static_cast<const void*>(handle);
  return os.str();
}

}  // namespace

HandleStore::Block* HandleStore::find(PF_Handle handle) const {
  auto it = blocks_.find(handle);
  return it == blocks_.end() ? nullptr : it->second.get();
}

PF_Handle HandleStore::create(std::size_t size) {
  auto block = std::make_unique<Block>();
  block->size = size;
  // A zero-sized block still gets a distinct address.
  block->data = size <= kClearedBlockLimit ? allocate_zeroed(size == 0 ? 1 : size) : allocate_uncleared(size);
  block->master = block->data.get();
  // The Block lives behind a unique_ptr and never moves, so this address stays valid until
  // dispose.
  PF_Handle handle = &block->master;
  {
    std::lock_guard lock(mutex_);
    blocks_.emplace(handle, std::move(block));
  }
  ledger_.acquire(Resource::Handle);
  return handle;
}

void* HandleStore::lock(PF_Handle handle) {
  std::unique_lock guard(mutex_);
  Block* block = find(handle);
  if (block == nullptr) {
    // Released before the ledger is called, so no ledger call runs under the store's mutex.
    guard.unlock();
    ledger_.note_misuse(unknown_handle("lock", handle));
    return nullptr;
  }
  ++block->locks;
  void* data = block->master;
  guard.unlock();
  ledger_.acquire(Resource::LockedHandle);
  return data;
}

bool HandleStore::unlock(PF_Handle handle) {
  std::unique_lock guard(mutex_);
  Block* block = find(handle);
  if (block == nullptr || block->locks == 0) {
    guard.unlock();
    ledger_.note_misuse(block == nullptr ? unknown_handle("unlock", handle)
                                         : "unlock of a handle that is not locked");
    return false;
  }
  --block->locks;
  guard.unlock();
  ledger_.release(Resource::LockedHandle);
  return true;
}

bool HandleStore::dispose(PF_Handle handle) {
  std::unique_lock guard(mutex_);
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) {
    guard.unlock();
    ledger_.note_misuse(unknown_handle("dispose", handle));
    return false;
  }
  // Read before erase, which frees the block.
  const int locks = it->second->locks;
  blocks_.erase(it);
  guard.unlock();
  // Each lock still held is released, so the ledger's locked-handle count stays balanced.
  for (int i = 0; i < locks; ++i) ledger_.release(Resource::LockedHandle);
  ledger_.release(Resource::Handle);
  return true;
}

bool HandleStore::contains(PF_Handle handle) const {
  std::lock_guard lock(mutex_);
  return find(handle) != nullptr;
}

std::optional<std::size_t> HandleStore::size(PF_Handle handle) const {
  std::lock_guard lock(mutex_);
  const Block* block = find(handle);
  if (block == nullptr) return std::nullopt;
  return block->size;
}

// An unknown handle reads as zero locks.
int HandleStore::lock_count(PF_Handle handle) const {
  std::lock_guard lock(mutex_);
  const Block* block = find(handle);
  return block == nullptr ? 0 : block->locks;
}

}  // namespace host
