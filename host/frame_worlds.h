// The worlds the plug-in makes during one frame (the world suites' new_world and PF_NewWorld),
// counted in the session's ledger as Resource::World and known to its world registry while they
// live. Worlds never disposed of are freed with the frame; the ledger keeps showing them.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "host/ledger.h"
#include "host/world_buffer.h"
#include "host/world_registry.h"

namespace host {

class FrameWorlds {
 public:
  FrameWorlds(Ledger& ledger, WorldRegistry& registry) : ledger_(ledger), registry_(registry) {}
  FrameWorlds(const FrameWorlds&) = delete;
  FrameWorlds& operator=(const FrameWorlds&) = delete;

  // A world of this size and depth, zeroed when `clear` is set; its record goes to `world`.
  PF_Err new_world(A_long width, A_long height, PixelDepth depth, bool clear, PF_EffectWorld& world);
  // Frees a world new_world made, given back by a record that describes it exactly.
  PF_Err dispose_world(const PF_EffectWorld& world);

 private:
  struct MadeWorld {
    std::unique_ptr<WorldBuffer> buffer;
    WorldRegistry::Registration registration;  // ends before the world goes
  };

  Ledger& ledger_;
  WorldRegistry& registry_;
  std::mutex mutex_;                         // the plug-in may call from the render's own threads
  std::map<const void*, MadeWorld> worlds_;  // by platform_ref
};

}  // namespace host
