// The callbacks of the two smart-render passes (PF_PreRenderCallbacks, PF_SmartRenderCallbacks).
// Each passes the gate under its own name, then works on the layers of the frame the current call renders.
#include "host/smart_render_callbacks.h"

#include "host/frame_context.h"
#include "host/gate.h"
#include "host/not_provided.h"

namespace host {
namespace {

// Pre-render callback: passes the request and the time on to the layers of the frame the current
// call renders, which fill *result.
PF_Err checkout_layer(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_id,
                      const PF_RenderRequest* req, A_long what_time, A_long time_step, A_u_long time_scale,
                      PF_CheckoutResult* result) {
  // The gate sees effect_ref and every scalar argument but not the pointers. An injected fault
  // without its own code returns PF_Err_INTERNAL_STRUCT_DAMAGED before any argument is checked.
  if (auto fault = gate("checkout_layer", effect_ref, index, checkout_id, what_time, time_step, time_scale)) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  // Null pointers are refused only after the gate, so the call is still seen by the gate.
  if (req == nullptr || result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // Null outside a frame, which gives PF_Err_BAD_CALLBACK_PARAM.
  FrameContext* frame = FrameContext::current(effect_ref);
  if (frame == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return frame->layers().checkout_layer(index, checkout_id, *req, what_time, time_step, time_scale, *result);
}

PF_Err checkout_layer_pixels(PF_ProgPtr effect_ref, A_long checkout_id, PF_EffectWorld** pixels) {
  if (auto fault = gate("checkout_layer_pixels", effect_ref, checkout_id)) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  FrameContext* frame = FrameContext::current(effect_ref);
  if (frame == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // The pointer is passed on as given; the frame's layers look up the checkout id.
  return frame->layers().checkout_layer_pixels(checkout_id, pixels);
}

PF_Err checkin_layer_pixels(PF_ProgPtr effect_ref, A_long checkout_id) {
  if (auto fault = gate("checkin_layer_pixels", effect_ref, checkout_id)) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  FrameContext* frame = FrameContext::current(effect_ref);
  if (frame == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return frame->layers().checkin_layer_pixels(checkout_id);
}

// Same order of checks as the other callbacks: gate first, then the frame, then the frame's
// layers.
PF_Err checkout_output(PF_ProgPtr effect_ref, PF_EffectWorld** output) {
  if (auto fault = gate("checkout_output", effect_ref)) return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  FrameContext* frame = FrameContext::current(effect_ref);
  if (frame == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return frame->layers().checkout_output(output);
}

}  // namespace

// Only checkout_layer is provided; HOST_NOT_PROVIDED fills GuidMixInPtr.
PF_PreRenderCallbacks pre_render_callbacks() {
  return {.checkout_layer = checkout_layer, HOST_NOT_PROVIDED(PF_PreRenderCallbacks, GuidMixInPtr)};
}

PF_SmartRenderCallbacks smart_render_callbacks() {
  // Positional, in the struct's field order: pixels checkout, checkin, then output.
  return {checkout_layer_pixels, checkin_layer_pixels, checkout_output};
}

}  // namespace host
