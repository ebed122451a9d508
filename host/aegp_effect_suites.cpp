// "AEGP PF Interface Suite" v1, "AEGP Stream Suite" v7, "AEGP Dynamic Stream Suite" v2 and "AEGP
// Effect Suite" v2: the effect's references, its parameter streams and their flags. They work on
// the effect whose command is running on the calling thread (see EffectControls); a reference that
// effect does not hold is refused with A_Err_PARAMETER and noted as misuse.
#include <string>

#include "host/effect.h"
#include "host/gate.h"
#include "host/host_functions.h"
#include "host/not_provided.h"
#include "host/standard_suites.h"

namespace host {

namespace {

// The error code every refusal in this file returns, both for a bad reference and for a bad
// argument.
constexpr A_Err A_Err_PARAMETER = 3;

// The effect of the running command, or null with the misuse noted.
Effect* current_effect_for(const char* op) {
  // Each function here runs inside a call into the plug-in, so current_call() is taken to be set;
  // its effect is null only for a call outside an effect's command.
  Effect* effect = current_call()->effect;
  if (effect == nullptr)
    current_session().ledger().note_misuse(std::string(op) + " outside an effect's command");
  return effect;
}

// Notes the misuse in the session's ledger and returns A_Err_PARAMETER, so a caller can refuse in
// one statement.
A_Err refuse(const std::string& what) {
  current_session().ledger().note_misuse(what);
  return A_Err_PARAMETER;
}

A_Err AEGP_GetNewEffectForEffect(AEGP_PluginID plugin_id, PF_ProgPtr effect_ref, AEGP_EffectRefH* effect) {
  // The gate runs before any argument is checked; a fault it reports returns its own code, or
  // A_Err_GENERIC when it carries none.
  if (auto fault = gate("AEGP_GetNewEffectForEffect", plugin_id, effect_ref))
    return fault->code_or(A_Err_GENERIC);
  Effect* owner = Effect::from_ref(effect_ref);
  // An effect_ref that names no effect is refused without a note of misuse, unlike the checks
  // after it.
  if (owner == nullptr) return A_Err_PARAMETER;
  // References are held by the running command's effect; another effect's name is refused.
  if (owner != current_call()->effect)
    return refuse("AEGP_GetNewEffectForEffect of an effect whose command is not running");
  if (effect == nullptr) return refuse("AEGP_GetNewEffectForEffect without an out reference");
  *effect = owner->controls().new_effect();
  return 0;
}

A_Err AEGP_DisposeEffect(AEGP_EffectRefH effect) {
  if (auto fault = gate("AEGP_DisposeEffect", effect)) return fault->code_or(A_Err_GENERIC);
  Effect* owner = current_effect_for("AEGP_DisposeEffect");
  // dispose fails for a reference these controls do not hold; a missing owner and a reference that
  // is not held get the same refusal.
  if (owner == nullptr || !owner->controls().dispose(effect))
    return refuse("AEGP_DisposeEffect of an effect reference that is not held");
  return 0;
}

A_Err AEGP_GetNewEffectStreamByIndex(AEGP_PluginID plugin_id, AEGP_EffectRefH effect, PF_ParamIndex index,
                                     AEGP_StreamRefH* stream) {
  if (auto fault = gate("AEGP_GetNewEffectStreamByIndex", plugin_id, effect, index))
    return fault->code_or(A_Err_GENERIC);
  Effect* owner = current_effect_for("AEGP_GetNewEffectStreamByIndex");
  if (owner == nullptr || !owner->controls().holds(effect))
    return refuse("AEGP_GetNewEffectStreamByIndex of an effect reference that is not held");
  // Valid indices run from 0 to params().size() - 1; the message carries the index that was asked
  // for.
  if (index < 0 || static_cast<std::size_t>(index) >= owner->params().size())
    return refuse("AEGP_GetNewEffectStreamByIndex of parameter " + std::to_string(index) +
                  ", which is not there");
  if (stream == nullptr) return refuse("AEGP_GetNewEffectStreamByIndex without an out reference");
  *stream = owner->controls().new_stream(index);
  return 0;
}

A_Err AEGP_DisposeStream(AEGP_StreamRefH stream) {
  if (auto fault = gate("AEGP_DisposeStream", stream)) return fault->code_or(A_Err_GENERIC);
  Effect* owner = current_effect_for("AEGP_DisposeStream");
  if (owner == nullptr || !owner->controls().dispose(stream))
    return refuse("AEGP_DisposeStream of a stream that is not held");
  return 0;
}

bool known_flag(AEGP_DynStreamFlags flag) {
  // The only three flags AEGP_SetDynamicStreamFlag accepts; any other value is refused with its
  // number in the message.
  return flag == AEGP_DynStreamFlag_ACTIVE_EYEBALL || flag == AEGP_DynStreamFlag_HIDDEN ||
         flag == AEGP_DynStreamFlag_DISABLED;
}

A_Err AEGP_SetDynamicStreamFlag(AEGP_StreamRefH stream, AEGP_DynStreamFlags flag, A_Boolean undoable,
                                A_Boolean set) {
  if (auto fault = gate("AEGP_SetDynamicStreamFlag", stream, flag, undoable, set))
    return fault->code_or(A_Err_GENERIC);
  Effect* owner = current_effect_for("AEGP_SetDynamicStreamFlag");
  const std::optional<PF_ParamIndex> index =
      owner != nullptr ? owner->controls().stream_param(stream) : std::nullopt;
  if (!index) return refuse("AEGP_SetDynamicStreamFlag on a stream that is not held");
  if (!known_flag(flag)) return refuse("AEGP_SetDynamicStreamFlag with flag " + std::to_string(flag));
  // A_Boolean arguments count as true when non-zero.
  owner->controls().set_flag(*index, flag, set != 0, undoable != 0);
  return 0;
}

// The functions assigned by name are this file's; each other slot is filled by HOST_NOT_PROVIDED.
constexpr AEGP_PFInterfaceSuite1 kPFInterfaceSuite = {
    HOST_NOT_PROVIDED(AEGP_PFInterfaceSuite1, AEGP_GetEffectLayer),
    .AEGP_GetNewEffectForEffect = AEGP_GetNewEffectForEffect};
constexpr AEGP_StreamSuite2 kStreamSuite = {
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_IsStreamLegal),
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_CanVaryOverTime),
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_GetValidInterpolations),
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_GetNewLayerStream),
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_GetEffectNumParamStreams),
    .AEGP_GetNewEffectStreamByIndex = AEGP_GetNewEffectStreamByIndex,
    HOST_NOT_PROVIDED(AEGP_StreamSuite2, AEGP_GetNewMaskStream),
    .AEGP_DisposeStream = AEGP_DisposeStream};
constexpr AEGP_DynamicStreamSuite2 kDynamicStreamSuite = {
    HOST_NOT_PROVIDED(AEGP_DynamicStreamSuite2, AEGP_GetNewStreamRefForLayer),
    HOST_NOT_PROVIDED(AEGP_DynamicStreamSuite2, AEGP_GetStreamDepth),
    HOST_NOT_PROVIDED(AEGP_DynamicStreamSuite2, AEGP_GetStreamGroupingType),
    HOST_NOT_PROVIDED(AEGP_DynamicStreamSuite2, AEGP_GetNumStreamsInGroup),
    HOST_NOT_PROVIDED(AEGP_DynamicStreamSuite2, AEGP_GetDynamicStreamFlags),
    .AEGP_SetDynamicStreamFlag = AEGP_SetDynamicStreamFlag};
constexpr AEGP_EffectSuite2 kEffectSuite = {
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_GetLayerNumEffects),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_GetLayerEffectByIndex),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_GetInstalledKeyFromLayerEffect),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_GetEffectParamUnionByIndex),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_GetEffectFlags),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_SetEffectFlags),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_ReorderEffect),
    HOST_NOT_PROVIDED(AEGP_EffectSuite2, AEGP_EffectCallGeneric),
    .AEGP_DisposeEffect = AEGP_DisposeEffect};

}  // namespace

void register_aegp_effect_suites(SuiteRegistry& registry) {
  // Each table is registered under its suite name and the version constant given here; the tables
  // have static storage, so the pointers stay valid for the whole program.
  registry.add(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, &kPFInterfaceSuite);
  registry.add(kAEGPStreamSuite, kAEGPStreamSuiteVersion2, &kStreamSuite);
  registry.add(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion2, &kDynamicStreamSuite);
  registry.add(kAEGPEffectSuite, kAEGPEffectSuiteVersion2, &kEffectSuite);
}

}  // namespace host
