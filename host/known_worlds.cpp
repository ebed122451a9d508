#include "host/known_worlds.h"

#include "host/call_context.h"
#include "host/frame_context.h"
#include "host/session.h"

namespace host {

namespace known_worlds_detail {

const WorldBuffer* look_up_world(const CallContext& call, const PF_EffectWorld& record) {
  // Read before the look-up: a world that leaves during it is then not trusted afterwards.
  const std::uint64_t generation = call.session->worlds().generation();
  const WorldBuffer* world = call.frame != nullptr ? call.frame->layers().find(record) : nullptr;
  if (world == nullptr) world = call.session->worlds().find(record);
  if (world != nullptr) call.last_world_found = {world, generation};
  return world;
}

}  // namespace known_worlds_detail

std::optional<PixelDepth> find_depth(const PF_EffectWorld& record) {
  const WorldBuffer* world = find_world(record);
  if (world == nullptr) return std::nullopt;
  return world->depth();
}

PF_PixelFormat find_pixel_format(const PF_EffectWorld& record) {
  const WorldBuffer* world = find_world(record);
  return world != nullptr ? world->pixel_format() : PF_PixelFormat_INVALID;
}

PF_Err fill_world(const PF_Pixel* color, const PF_Rect* rect, PF_EffectWorld* world) {
  if (color == nullptr || world == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  const WorldBuffer* known = find_world(*world);
  if (known == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // The record describes these very pixels, which the plug-in may write: so may its fill.
  const_cast<WorldBuffer*>(known)->fill(*color, rect);
  return PF_Err_NONE;
}

}  // namespace host
