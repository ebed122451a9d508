/*
 * Maps each registered world's platform_ref identity to its WorldBuffer, under a mutex. add
 * returns a Registration whose end, run from its destructor or its move assignment, erases the
 * entry and advances generation_. find answers only when describes confirms the record.
 */
#include "host/world_registry.h"

#include <utility>

namespace host {

WorldRegistry::Registration::Registration(Registration&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)),
      identity_(std::exchange(other.identity_, nullptr)) {}

WorldRegistry::Registration& WorldRegistry::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // The registration this object already holds ends before it takes over the other's, so the old
    // world does not stay registered.
    end();
    registry_ = std::exchange(other.registry_, nullptr);
    identity_ = std::exchange(other.identity_, nullptr);
  }
  return *this;
}

void WorldRegistry::Registration::end() noexcept {
  // exchange nulls registry_ before removing, so a second end does nothing.
  if (registry_ != nullptr) std::exchange(registry_, nullptr)->remove(identity_);
}

WorldRegistry::Registration WorldRegistry::add(const WorldBuffer& world) {
  const void* identity = world.world().platform_ref;
  std::lock_guard lock(mutex_);
  // A second add of the same world overwrites its entry, and whichever registration ends first
  // erases it.
  worlds_[identity] = &world;
  return Registration(*this, identity);
}

const WorldBuffer* WorldRegistry::find(const PF_EffectWorld& record) const {
  // A null identity is answered without taking the lock.
  if (record.platform_ref == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  const auto found = worlds_.find(record.platform_ref);
  return found != worlds_.end() && found->second->describes(record) ? found->second : nullptr;
}

void WorldRegistry::remove(const void* identity) noexcept {
  std::lock_guard lock(mutex_);
  worlds_.erase(identity);
  // The count grows after the erase with release ordering, so a reader that sees the new count
  // also sees the world gone.
  generation_.fetch_add(1, std::memory_order_release);
}

}  // namespace host
