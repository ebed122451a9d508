/*
 * Finds the frame the current call renders for an effect, noting misuse when there is none.
 */
#include "host/frame_context.h"

namespace host {

FrameContext* FrameContext::current(PF_ProgPtr effect_ref) {
  Effect* effect = Effect::from_ref(effect_ref);
  if (effect == nullptr) return nullptr;
  if (FrameContext* frame = current_call()->frame_of(*effect)) return frame;
  effect->session().ledger().note_misuse("a render callback outside any frame");
  return nullptr;
}

}  // namespace host
