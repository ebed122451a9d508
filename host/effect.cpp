/*
 * Drives one plug-in effect through its entry point and keeps the state the plug-in returns
 * between commands. For each command, run builds a fresh PF_InData from the settings and the
 * stored handles. It then calls the entry point inside a CallScope for this effect and the inputs'
 * frame. Afterwards keep_handles uses the selector to decide which returned global and sequence
 * handles to remember. The parameter callbacks end up in add_param, checkout_param and
 * checkin_param, which share the parameter store, a mutex-guarded table of open checkouts and the
 * session ledger that counts them.
 */
#include "host/effect.h"

#include <cstring>

#include "host/frame_context.h"
#include "host/suite_registry.h"

namespace host {

std::string CommandResult::return_msg() const {
  // strnlen is bounded by the field size, so a message with no terminator gives exactly
  // sizeof(return_msg) characters.
  return std::string(out.return_msg, strnlen(out.return_msg, sizeof(out.return_msg)));
}

Effect::Effect(const Module& module, Session& session, EffectSettings settings)
    : Effect(module.entry_point(), session, settings) {}

Effect::Effect(PF_EntryPointFunc entry_point, Session& session, EffectSettings settings)
    : entry_point_(entry_point),
      session_(session),
      settings_(settings),
      interact_(standard_interact_callbacks()),
      utils_(standard_util_callbacks()),
      controls_(session.ledger()) {
  // The effect is registered under its own address, which is also its effect_ref, so callbacks
  // that pass that ref back can find it. The destructor removes the entry.
  session_.add_effect(effect_ref(), *this);
  // The AEGP family is withdrawn from the session's suite registry, not from anything this effect
  // owns.
  if (!settings_.aegp_suites) session_.suites().remove_family("AEGP ");
}

// Fields not copied here (width, height, current_time, total_time, basic_suite) keep their
// EffectSettings defaults, for example 640 by 360.
EffectSettings settings_for(const HostProfile& profile) {
  EffectSettings settings;
  settings.appl_id = profile.appl_id;
  settings.version = profile.version;
  settings.time_step = profile.time_step;
  settings.time_scale = profile.time_scale;
  settings.aegp_suites = profile.serves_aegp;
  settings.render_protocol = profile.protocol;
  return settings;
}

Effect::~Effect() {
  session_.remove_effect(effect_ref());
}

PF_InData Effect::make_in_data() {
  PF_InData in{};
  in.inter = interact_;
  in.utils = &utils_;
  in.effect_ref = effect_ref();
  in.version = settings_.version;
  in.appl_id = settings_.appl_id;
  // num_params counts the parameters declared in the store so far.
  in.num_params = static_cast<A_long>(params_.size());
  in.current_time = settings_.current_time;
  in.time_step = settings_.time_step;
  in.total_time = settings_.total_time;
  in.time_scale = settings_.time_scale;
  in.width = settings_.width;
  in.height = settings_.height;
  // The extent covers the whole layer, and downsampling and pixel aspect are 1:1. A 640 by 360
  // setting gives the rectangle {0, 0, 640, 360}.
  in.extent_hint = {0, 0, settings_.width, settings_.height};
  in.downsample_x = {1, 1};
  in.downsample_y = {1, 1};
  in.pixel_aspect_ratio = {1, 1};
  in.global_data = global_data_;
  in.sequence_data = sequence_data_;
  // With basic_suite off, the plug-in gets a null pica_basicP.
  in.pica_basicP = settings_.basic_suite ? const_cast<SPBasicSuite*>(basic_suite()) : nullptr;
  return in;
}

CommandResult Effect::run(PF_Cmd cmd, const CommandInputs& inputs) {
  PF_InData in = make_in_data();
  // A command time replaces only these three fields; total_time and everything else stay as the
  // settings give them.
  if (inputs.time) {
    in.current_time = inputs.time->current_time;
    in.time_step = inputs.time->time_step;
    in.time_scale = inputs.time->time_scale;
  }
  CommandResult result;
  result.out = inputs.out.value_or(PF_OutData{});
  // The starting handle is saved so keep_handles can tell a handle the plug-in newly set from one
  // that was only passed in through inputs.out.
  const PF_Handle sequence_before = result.out.sequence_data;
  {
    // The scope covers only the entry-point call. It closes before keep_handles runs.
    CallScope scope(session_, this, inputs.frame);
    result.err = entry_point_(cmd, &in, &result.out, inputs.params, inputs.output, inputs.extra);
  }
  keep_handles(cmd, result.out, sequence_before);
  return result;
}

void Effect::keep_handles(PF_Cmd cmd, const PF_OutData& out, PF_Handle sequence_before) {
  switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP:
      global_data_ = out.global_data;
      global_out_flags_ = out.out_flags;
      break;
    case PF_Cmd_GLOBAL_SETDOWN:
      global_data_ = nullptr;
      break;
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP:
      // Setup and resetup take the returned handle as it is, even when it is null.
      sequence_data_ = out.sequence_data;
      break;
    case PF_Cmd_SEQUENCE_SETDOWN:
      sequence_data_ = nullptr;
      break;
    default:
      // Example: a command that starts with a null sequence handle and returns handle H stores H.
      // Returning null, or the same handle, keeps the previous one.
      if (out.sequence_data != nullptr && out.sequence_data != sequence_before)
        sequence_data_ = out.sequence_data;
      break;
  }
}

Effect* Effect::look_up_ref(PF_ProgPtr effect_ref) {
  Session* session = Session::current();
  if (session == nullptr) return nullptr;
  if (Effect* effect = session->find_effect(effect_ref)) return effect;
  // With no current session, nothing is recorded and null is returned.
  session->ledger().note_misuse("a callback with a wrong effect_ref");
  return nullptr;
}

PF_Err Effect::add_param(PF_ParamIndex index, const PF_ParamDef* def) {
  if (def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // -1 appends; so does the index the next parameter would get anyway.
  if (index != -1 && index != static_cast<PF_ParamIndex>(params_.size())) return PF_Err_INVALID_INDEX;
  return params_.declare(*def);
}

PF_Err Effect::checkout_param(PF_ParamIndex index, A_long what_time, A_u_long time_scale,
                              PF_ParamDef* param) {
  // A time_scale of 0 is refused before the division. For example, what_time 45 at scale 30 gives
  // 1.5 seconds.
  if (param == nullptr || time_scale == 0) return PF_Err_BAD_CALLBACK_PARAM;
  if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) return PF_Err_INVALID_INDEX;
  const double seconds = static_cast<double>(what_time) / time_scale;
  params_.checkout(index, seconds, *param);
  // Pixels come from the running frame's layers if this call has a frame for this effect.
  // Otherwise they come from the layer supplier; with neither, the layer stays as the store filled
  // it.
  if (param->param_type == PF_Param_LAYER) {
    const CallContext* call = current_call();
    if (const FrameContext* frame = call != nullptr ? call->frame_of(*this) : nullptr) {
      frame->layers().supply_layer(index, param->u.ld);
    } else if (layer_supplier_) {
      layer_supplier_(index, seconds, param->u.ld);
    }
  }
  {
    std::lock_guard lock(checkouts_mutex_);
    // The table is a multimap, so one definition can be checked out several times, and each
    // checkin removes one entry.
    checkouts_.emplace(param, index);
  }
  // Each checkout is counted in the ledger until checkin_param releases it under the same "param
  // N" label.
  session_.ledger().acquire(Resource::ParamCheckout, "param " + std::to_string(index));
  return PF_Err_NONE;
}

PF_Err Effect::checkin_param(const PF_ParamDef* param) {
  PF_ParamIndex index = 0;
  {
    std::lock_guard lock(checkouts_mutex_);
    auto it = checkouts_.find(param);
    if (it == checkouts_.end()) {
      session_.ledger().note_misuse("checkin_param of a definition that was not checked out");
      return PF_Err_BAD_CALLBACK_PARAM;
    }
    // The release uses the index recorded at checkout, not whatever the definition holds now.
    index = it->second;
    checkouts_.erase(it);
  }
  session_.ledger().release(Resource::ParamCheckout, "param " + std::to_string(index));
  return PF_Err_NONE;
}

}  // namespace host
