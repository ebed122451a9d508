// The worlds a plug-in hands back to the host (PF_GetPixelFormat, fill, area sampling), found
// from their records. A record counts only when it describes exactly a live world of this host
// (same identity, pixel data, row bytes, width and height as handed out), so the host never reads
// or writes pixels through a record it cannot vouch for.
//
// Worlds are found through the current call: the running frame's layers and output, the worlds
// sampled and filled once a pixel, are fixed for the frame and found without a lock; any other
// world through the session's registry (world_registry.h). Outside any call no record counts.
//
// A call remembers the last world it found, and checks the next record against that world inline
// before looking further: an area sample a pixel hands back the same record each time. The world
// is trusted only while no world has left the session since it was found (the registry's
// generation), so a world disposed of, and another made at the same addresses, is looked up anew.
#pragma once

#include <optional>

#include "host/call_context.h"
#include "host/pixel_depth.h"
#include "host/session.h"
#include "host/world_buffer.h"
#include "pf_host_interface.h"

namespace host {
namespace known_worlds_detail {
// find_world past the last world found: the frame's layers and output, then the session's registry;
// a world found is remembered in `call`.
const WorldBuffer* look_up_world(const CallContext& call, const PF_EffectWorld& record);
}  // namespace known_worlds_detail

// The world the current call found last, if `record` describes it and it is still alive; else
// null, which only means find_world must look further.
inline const WorldBuffer* find_last_world(const PF_EffectWorld& record) {
  const CallContext* call = current_call();
  if (call == nullptr) return nullptr;
  const LastWorldFound& last = call->last_world_found;
  // The generation first: only then is the remembered world known to be alive.
  const bool alive = last.world != nullptr && last.generation == call->session->worlds().generation();
  return alive && last.world->describes(record) ? last.world : nullptr;
}

// The world `record` describes, or null.
inline const WorldBuffer* find_world(const PF_EffectWorld& record) {
  if (const WorldBuffer* world = find_last_world(record)) [[likely]]
    return world;
  const CallContext* call = current_call();
  return call != nullptr ? known_worlds_detail::look_up_world(*call, record) : nullptr;
}

// The depth of the world `record` describes; nothing for a record the host did not hand out.
std::optional<PixelDepth> find_depth(const PF_EffectWorld& record);
// As find_depth, as a pixel format; PF_PixelFormat_INVALID for a record the host did not hand out.
PF_PixelFormat find_pixel_format(const PF_EffectWorld& record);
// Whether find_depth(record) is `depth`: the check of a call made per pixel (an area sample).
inline bool has_depth(const PF_EffectWorld& record, PixelDepth depth) {
  const WorldBuffer* world = find_world(record);
  return world != nullptr && world->depth() == depth;
}

// The host's fill callback: fills `rect` (null for the whole world, clipped to it) of `world`
// with `color` converted to the world's depth. PF_Err_BAD_CALLBACK_PARAM, with nothing written,
// for a null colour or world or a record that is not a live world of this host.
PF_Err fill_world(const PF_Pixel* color, const PF_Rect* rect, PF_EffectWorld* world);

}  // namespace host
