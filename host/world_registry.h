// The worlds a session hands to the plug-in besides a frame's own layers and output (which the
// frame knows itself): the worlds the plug-in makes, and any world a caller of the host hands out
// itself. Known by the identity in their records, so the host can find the world behind a record
// it is handed back (known_worlds.h).
//
// The registry keeps where each world is, not a copy of its geometry: the world answers whether a
// record describes it. So a world stays where it is, and alive, while it is registered: the
// registration ends first. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "host/world_buffer.h"
#include "pf_host_interface.h"

namespace host {

class WorldRegistry {
 public:
  // Keeps one world known for its lifetime. Move-only; a default one registers nothing.
  class Registration {
   public:
    Registration() = default;
    ~Registration() { end(); }
    Registration(Registration&& other) noexcept;
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    friend class WorldRegistry;
    Registration(WorldRegistry& registry, const void* identity) : registry_(&registry), identity_(identity) {}
    void end() noexcept;

    WorldRegistry* registry_ = nullptr;
    const void* identity_ = nullptr;
  };

  WorldRegistry() = default;
  WorldRegistry(const WorldRegistry&) = delete;
  WorldRegistry& operator=(const WorldRegistry&) = delete;

  [[nodiscard]] Registration add(const WorldBuffer& world);
  // The registered world `record` describes exactly (WorldBuffer::describes), or null.
  const WorldBuffer* find(const PF_EffectWorld& record) const;
  // A count that grows each time a world leaves the registry, before the world may go: a world
  // found while it read g is still alive as long as it still reads g (known_worlds.h keeps the
  // last world found on that condition).
  std::uint64_t generation() const noexcept { return generation_.load(std::memory_order_acquire); }

 private:
  void remove(const void* identity) noexcept;

  std::atomic<std::uint64_t> generation_{0};
  mutable std::mutex mutex_;
  std::unordered_map<const void*, const WorldBuffer*> worlds_;
};

}  // namespace host
