// The interact and utility callbacks in in_data. Each passes the gate under its own name first.
#include "host/effect.h"
#include "host/frame_context.h"
#include "host/gate.h"
#include "host/host_functions.h"
#include "host/known_worlds.h"
#include "host/not_provided.h"
#include "host/world_buffer.h"

namespace host {

namespace {

PF_Err checkout_param(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                      A_u_long time_scale, PF_ParamDef* param) {
  // If the gate reports a fault, the callback returns code_or's result with
  // PF_Err_INTERNAL_STRUCT_DAMAGED as the fallback and never reaches the effect.
  if (auto fault = gate("checkout_param", effect_ref, index, what_time, time_step, time_scale)) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  Effect* effect = Effect::from_ref(effect_ref);
  if (effect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // time_step goes to the gate but not to the effect, which converts what_time using time_scale
  // alone.
  return effect->checkout_param(index, what_time, time_scale, param);
}

PF_Err checkin_param(PF_ProgPtr effect_ref, PF_ParamDef* param) {
  // The gate sees the definition only as an address.
  if (auto fault = gate("checkin_param", effect_ref, static_cast<const void*>(param))) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  Effect* effect = Effect::from_ref(effect_ref);
  if (effect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return effect->checkin_param(param);
}

PF_Err add_param(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def) {
  // The gate sees the parameter's name, or null when def is null. add_param's fallback fault code
  // is PF_Err_OUT_OF_MEMORY.
  if (auto fault = gate("add_param", effect_ref, index, def != nullptr ? def->name : nullptr)) {
    return fault->code_or(PF_Err_OUT_OF_MEMORY);
  }
  Effect* effect = Effect::from_ref(effect_ref);
  // from_ref has already noted an unknown effect_ref as misuse; the plug-in just gets
  // PF_Err_BAD_CALLBACK_PARAM.
  if (effect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return effect->add_param(index, def);
}

// The frame the current call renders for `effect`, or null.
FrameContext* running_frame(const Effect& effect) {
  return current_call()->frame_of(effect);
}

// During a frame, abort and progress answer as the frame's test hooks say (see render_frame.h);
// outside one, and without hooks, they always answer 0.
PF_Err abort(PF_ProgPtr effect_ref) {
  // A gate fault here falls back to PF_Interrupt_CANCEL, so a plug-in polling abort sees a cancel.
  if (auto fault = gate("abort", effect_ref)) return fault->code_or(PF_Interrupt_CANCEL);
  Effect* effect = Effect::from_ref(effect_ref);
  if (effect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  FrameContext* frame = running_frame(*effect);
  // Outside a frame the answer is PF_Err_NONE.
  return frame != nullptr ? frame->progress().abort() : PF_Err_NONE;
}

// This function is kept out of line (gnu::noinline) so that the fast path in progress does not
// carry this body.
[[gnu::noinline]] PF_Err progress_through_gate(PF_ProgPtr effect_ref, A_long current, A_long total) {
  if (auto fault = gate("progress", effect_ref, current, total)) return fault->code_or(PF_Interrupt_CANCEL);
  Effect* effect = Effect::from_ref(effect_ref);
  if (effect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  FrameContext* frame = running_frame(*effect);
  return frame != nullptr ? frame->progress().report(current, total) : PF_Err_NONE;
}

// Called once a tile. The usual case, a quiet gate and the running frame's own effect, costs a
// few loads and no saved registers; everything else takes the full path above.
PF_Err progress(PF_ProgPtr effect_ref, A_long current, A_long total) {
  const CallContext* call = current_call();
  // The fast path needs a running frame whose effect is the caller's and a session where
  // gate_is_quiet holds. It then skips both from_ref and the gate. Any other case takes the full
  // path with the same arguments.
  if (call != nullptr && call->frame != nullptr && call->effect->effect_ref() == effect_ref &&
      gate_is_quiet(*call->session)) [[likely]] {
    return call->frame->progress().report(current, total);
  }
  return progress_through_gate(effect_ref, current, total);
}

PF_Err fill(PF_ProgPtr effect_ref, const PF_Pixel* color, const PF_Rect* dst_rect, PF_EffectWorld* world) {
  if (auto fault = gate("fill", effect_ref, static_cast<const void*>(color),
                        static_cast<const void*>(dst_rect), static_cast<const void*>(world))) {
    return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  }
  // fill only checks that effect_ref is known. fill_world gets the plug-in's pointers unchanged.
  if (Effect::from_ref(effect_ref) == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return fill_world(color, dst_rect, world);
}

}  // namespace

PF_InteractCallbacks standard_interact_callbacks() {
  // Only checkout_param, checkin_param, add_param, abort and progress are served here. The other
  // function slots go through HOST_NOT_PROVIDED, and the reserved arrays are zeroed.
  return {
      .checkout_param = checkout_param,
      .checkin_param = checkin_param,
      .add_param = add_param,
      .abort = abort,
      .progress = progress,
      HOST_NOT_PROVIDED(PF_InteractCallbacks, register_ui),
      HOST_NOT_PROVIDED(PF_InteractCallbacks, checkout_layer_audio),
      HOST_NOT_PROVIDED(PF_InteractCallbacks, checkin_layer_audio),
      HOST_NOT_PROVIDED(PF_InteractCallbacks, get_audio_data),
      .reserved_str = {},
      .reserved = {},
  };
}

PF_ANSICallbacks standard_ansi_callbacks() {
  // Of the ANSI slots, ceil, floor, sprintf and strcpy are served by host functions; the rest go
  // through HOST_NOT_PROVIDED.
  return {
      HOST_NOT_PROVIDED(PF_ANSICallbacks, atan),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, atan2),
      .ceil = host_ceil,
      HOST_NOT_PROVIDED(PF_ANSICallbacks, cos),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, exp),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, fabs),
      .floor = host_floor,
      HOST_NOT_PROVIDED(PF_ANSICallbacks, fmod),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, hypot),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, log),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, log10),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, pow),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, sin),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, sqrt),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, tan),
      .sprintf = host_sprintf,
      .strcpy = host_strcpy,
      HOST_NOT_PROVIDED(PF_ANSICallbacks, asin),
      HOST_NOT_PROVIDED(PF_ANSICallbacks, acos),
      .unused_longA = {},
  };
}

namespace {

// All eight color slots go through HOST_NOT_PROVIDED. This constexpr table is copied by value into
// each util table.
constexpr PF_ColorCallbacks kColorCallbacks = {
    HOST_NOT_PROVIDED(PF_ColorCallbacks, RGBtoHLS),  HOST_NOT_PROVIDED(PF_ColorCallbacks, HLStoRGB),
    HOST_NOT_PROVIDED(PF_ColorCallbacks, RGBtoYIQ),  HOST_NOT_PROVIDED(PF_ColorCallbacks, YIQtoRGB),
    HOST_NOT_PROVIDED(PF_ColorCallbacks, Luminance), HOST_NOT_PROVIDED(PF_ColorCallbacks, Hue),
    HOST_NOT_PROVIDED(PF_ColorCallbacks, Lightness), HOST_NOT_PROVIDED(PF_ColorCallbacks, Saturation),
};

}  // namespace

// The deprecated batch-sampling entry is a plain pointer, not a function slot; it stays null.
PF_UtilCallbacks standard_util_callbacks() {
  // Designated initializers must follow the struct's declaration order, so a new entry goes in its
  // declared place. The served entries are fill, the handle functions, and the nested ansi and
  // color tables.
  return {
      HOST_NOT_PROVIDED(PF_UtilCallbacks, begin_sampling),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, subpixel_sample),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, area_sample),
      .get_batch_func_is_deprecated = nullptr,
      HOST_NOT_PROVIDED(PF_UtilCallbacks, end_sampling),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, composite_rect),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, blend),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, convolve),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, copy),
      .fill = fill,
      HOST_NOT_PROVIDED(PF_UtilCallbacks, gaussian_kernel),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, premultiply),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, premultiply_color),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, new_world),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, dispose_world),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_origin),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_lut),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, transfer_rect),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, transform_world),
      .host_new_handle = host_new_handle,
      .host_lock_handle = host_lock_handle,
      .host_unlock_handle = host_unlock_handle,
      .host_dispose_handle = host_dispose_handle,
      HOST_NOT_PROVIDED(PF_UtilCallbacks, get_callback_addr),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, app),
      .ansi = standard_ansi_callbacks(),
      .colorCB = kColorCallbacks,
      HOST_NOT_PROVIDED(PF_UtilCallbacks, get_platform_data),
      .host_get_handle_size = host_get_handle_size,
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_origin_non_clip_src),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_generic),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, host_resize_handle),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, subpixel_sample16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, area_sample16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, fill16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, premultiply_color16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_origin16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, iterate_origin_non_clip_src16),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, get_pixel_data8),
      HOST_NOT_PROVIDED(PF_UtilCallbacks, get_pixel_data16),
      .reserved = {},
  };
}

}  // namespace host
