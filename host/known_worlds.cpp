#include "host/known_worlds.h"

#include "host/call_context.h"
#include "host/frame_context.h"
#include "host/session.h"

namespace host {

const WorldBuffer* find_world(const PF_EffectWorld& record) {
  const CallContext* call = current_call();
  if (call != nullptr && call->frame != nullptr) {
    if (const WorldBuffer* world = call->frame->layers().find(record)) return world;
  }
  return call != nullptr ? call->session->worlds().find(record) : nullptr;
}

std::optional<PixelDepth> find_depth(const PF_EffectWorld& record) {
  const WorldBuffer* world = find_world(record);
  if (world == nullptr) return std::nullopt;
  return world->depth();
}

PF_PixelFormat find_pixel_format(const PF_EffectWorld& record) {
  const WorldBuffer* world = find_world(record);
  return world != nullptr ? world->pixel_format() : PF_PixelFormat_INVALID;
}

bool has_depth(const PF_EffectWorld& record, PixelDepth depth) {
  const WorldBuffer* world = find_world(record);
  return world != nullptr && world->depth() == depth;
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
