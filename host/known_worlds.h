// The worlds a plug-in hands back to the host (PF_GetPixelFormat, fill, area sampling), found
// from their records. A record counts only when it describes exactly a live world of this host
// (same identity, pixel data, row bytes, width and height as handed out), so the host never reads
// or writes pixels through a record it cannot vouch for.
//
// Worlds are found through the current call: the running frame's layers and output, the worlds
// sampled and filled once a pixel, are fixed for the frame and found without a lock; any other
// world through the session's registry (world_registry.h). Outside any call no record counts.
#pragma once

#include <optional>

#include "host/pixel_depth.h"
#include "host/world_buffer.h"
#include "pf_host_interface.h"

namespace host {

// The world `record` describes, or null.
const WorldBuffer* find_world(const PF_EffectWorld& record);

// The depth of the world `record` describes; nothing for a record the host did not hand out.
std::optional<PixelDepth> find_depth(const PF_EffectWorld& record);
// As find_depth, as a pixel format; PF_PixelFormat_INVALID for a record the host did not hand out.
PF_PixelFormat find_pixel_format(const PF_EffectWorld& record);
// Whether find_depth(record) is `depth`: the check of a call made per pixel (an area sample).
bool has_depth(const PF_EffectWorld& record, PixelDepth depth);

// The host's fill callback: fills `rect` (null for the whole world, clipped to it) of `world`
// with `color` converted to the world's depth. PF_Err_BAD_CALLBACK_PARAM, with nothing written,
// for a null colour or world or a record that is not a live world of this host.
PF_Err fill_world(const PF_Pixel* color, const PF_Rect* rect, PF_EffectWorld* world);

}  // namespace host
