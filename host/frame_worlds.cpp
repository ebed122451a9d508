#include "host/frame_worlds.h"

#include <cstring>
#include <new>

namespace host {
namespace {

// The bytes a world made without the clear flag starts with: whatever a plug-in reads from such a
// world before writing it shows up as this, not as a convenient zero.
constexpr unsigned char kUnclearedByte = 0xCD;

}  // namespace

PF_Err FrameWorlds::new_world(A_long width, A_long height, PixelDepth depth, bool clear,
                              PF_EffectWorld& world) {
  if (const PF_Err err = check_world_size(width, height, depth); err != PF_Err_NONE) return err;
  try {
    MadeWorld made;
    made.buffer = std::make_unique<WorldBuffer>(width, height, depth);
    if (!clear && made.buffer->world().data != nullptr) {
      std::memset(made.buffer->world().data, kUnclearedByte,
                  static_cast<std::size_t>(made.buffer->rowbytes()) * static_cast<std::size_t>(height));
    }
    made.registration = registry_.add(*made.buffer);
    world = made.buffer->world();
    std::lock_guard lock(mutex_);
    worlds_[world.platform_ref] = std::move(made);
  } catch (const std::bad_alloc&) {
    return PF_Err_OUT_OF_MEMORY;
  }
  ledger_.acquire(Resource::World);
  return PF_Err_NONE;
}

PF_Err FrameWorlds::dispose_world(const PF_EffectWorld& world) {
  {
    std::lock_guard lock(mutex_);
    const auto found = worlds_.find(world.platform_ref);
    if (found == worlds_.end() || !found->second.buffer->describes(world)) {
      ledger_.note_misuse("dispose of a world this frame did not make");
      return PF_Err_BAD_CALLBACK_PARAM;
    }
    worlds_.erase(found);
  }
  ledger_.release(Resource::World);
  return PF_Err_NONE;
}

}  // namespace host
