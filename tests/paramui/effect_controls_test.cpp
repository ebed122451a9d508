// The host's side of the parameter UI: effect and stream references, stream flags and the undo
// history, parameter-state records, and handle sizes, called the way a plug-in calls them.
#include <cstring>

#include "host/host_functions.h"
#include "host/suite_registry.h"
#include "plugin_under_test.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

constexpr A_Err kRefused = 3;  // A_Err_PARAMETER

// Builds a zeroed slider definition; the name is copied into the fixed-size name field, so it must
// fit there with its terminator.
PF_ParamDef Slider(const char* name) {
  PF_ParamDef def{};
  def.param_type = PF_Param_SLIDER;
  std::strcpy(def.name, name);
  return def;
}

// Every test here runs against an effect with two slider parameters, so the valid stream indices
// are 1 and 2; TearDown fails the test if the ledger still holds anything.
class EffectControls : public testing::Test {
 protected:
  EffectControls() {
    effect_.params().declare(Slider("A"));  // index 1
    effect_.params().declare(Slider("B"));  // index 2
  }
  void TearDown() override { EXPECT_THAT(session_.ledger().held(), IsEmpty()); }

  // Looks up a suite table in the session's registry by name and version and reads it as the given
  // suite struct.
  template <typename Suite>
  const Suite& Get(const char* name, int32_t version) {
    const void* table = session_.suites().find(name, version);
    EXPECT_NE(table, nullptr) << name;
    return *static_cast<const Suite*>(table);
  }

  // Members initialise in declaration order: the session comes first because the effect, the call
  // scope and every suite lookup below use it.
  host::Session session_;
  host::Effect effect_{nullptr, session_};
  // Makes effect_ the effect the following host calls act for; the tests open their own CallScope
  // to act for another effect.
  host::CallScope scope_{session_, &effect_};
  const AEGP_PFInterfaceSuite1& pf_interface_ =
      Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  const AEGP_StreamSuite2& streams_ = Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion2);
  const AEGP_DynamicStreamSuite2& dynamic_ =
      Get<AEGP_DynamicStreamSuite2>(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion2);
  const AEGP_EffectSuite2& effects_ = Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion2);
  const PF_ParamUtilsSuite1& param_utils_ =
      Get<PF_ParamUtilsSuite1>(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2);
};

TEST_F(EffectControls, ReferencesAreCountedAndFlagsRecorded) {
  AEGP_EffectRefH effect = nullptr;
  ASSERT_EQ(pf_interface_.AEGP_GetNewEffectForEffect(1, effect_.effect_ref(), &effect), 0);
  AEGP_StreamRefH stream = nullptr;
  ASSERT_EQ(streams_.AEGP_GetNewEffectStreamByIndex(1, effect, 2, &stream), 0);
  // The ledger counts held references per resource and label: a stream is labelled with its
  // parameter index, an effect reference with an empty label.
  EXPECT_THAT(session_.ledger().held(),
              ElementsAre(host::HeldCount{host::Resource::EffectRef, "", 1},
                          host::HeldCount{host::Resource::StreamRef, "param 2", 1}));
  EXPECT_EQ(host::describe(session_.ledger().held()[1]), "stream reference param 2: 1");

  // An undoable change enters the undo history, one that is not undoable does not.
  EXPECT_EQ(dynamic_.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 1, 1), 0);
  EXPECT_TRUE(effect_.param_hidden(2));
  // The two arguments after the flag are undoable, then set; this call sets disabled and the next
  // clears hidden, neither of them undoably.
  EXPECT_EQ(dynamic_.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_DISABLED, 0, 1), 0);
  EXPECT_EQ(dynamic_.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 0, 0), 0);
  EXPECT_FALSE(effect_.param_hidden(2));
  // Only disabled remains because hidden was cleared, and parameter 1's stream was never touched.
  EXPECT_EQ(effect_.controls().flags(2), AEGP_DynStreamFlag_DISABLED);
  EXPECT_FALSE(effect_.param_hidden(1));
  EXPECT_THAT(effect_.controls().undo_history(),
              ElementsAre(host::StreamFlagChange{2, AEGP_DynStreamFlag_HIDDEN, true}));

  EXPECT_EQ(streams_.AEGP_DisposeStream(stream), 0);
  EXPECT_EQ(effects_.AEGP_DisposeEffect(effect), 0);
  EXPECT_THAT(session_.ledger().misuse(), IsEmpty());
}

TEST_F(EffectControls, ReferencesItDoesNotHoldAreRefused) {
  AEGP_EffectRefH effect = nullptr;
  ASSERT_EQ(pf_interface_.AEGP_GetNewEffectForEffect(1, effect_.effect_ref(), &effect), 0);
  AEGP_StreamRefH stream = nullptr;
  ASSERT_EQ(streams_.AEGP_GetNewEffectStreamByIndex(1, effect, 1, &stream), 0);
  // Forged handles: the effect's own PF reference passed as an AEGP effect reference, and an
  // effect reference passed as a stream.
  const auto made_up_effect = reinterpret_cast<AEGP_EffectRefH>(effect_.effect_ref());
  const auto made_up_stream = reinterpret_cast<AEGP_StreamRefH>(effect);  // an effect is no stream

  // Another effect's reference is refused by this effect.
  host::Effect other(nullptr, session_);
  AEGP_EffectRefH others = nullptr;
  {
    // The other effect's reference is obtained under its own call scope, so it is validly held,
    // but not by effect_.
    host::CallScope scope(session_, &other);
    ASSERT_EQ(pf_interface_.AEGP_GetNewEffectForEffect(1, other.effect_ref(), &others), 0);
  }

  AEGP_StreamRefH unused = nullptr;
  AEGP_EffectRefH unused_effect = nullptr;
  // Each call is refused with kRefused and leaves one misuse record, nine in all; the first asks
  // for another effect's reference while acting for effect_.
  const A_Err refusals[] = {
      pf_interface_.AEGP_GetNewEffectForEffect(1, other.effect_ref(), &unused_effect),
      streams_.AEGP_GetNewEffectStreamByIndex(1, made_up_effect, 1, &unused),
      streams_.AEGP_GetNewEffectStreamByIndex(1, others, 1, &unused),
      streams_.AEGP_GetNewEffectStreamByIndex(1, effect, 3, &unused),  // no parameter 3
      dynamic_.AEGP_SetDynamicStreamFlag(made_up_stream, AEGP_DynStreamFlag_HIDDEN, 0, 1),
      dynamic_.AEGP_SetDynamicStreamFlag(stream, 4, 0, 1),  // no such flag
      streams_.AEGP_DisposeStream(made_up_stream),
      effects_.AEGP_DisposeEffect(others),
      effects_.AEGP_DisposeEffect(reinterpret_cast<AEGP_EffectRefH>(stream)),
  };
  for (const A_Err err : refusals) EXPECT_EQ(err, kRefused);
  EXPECT_THAT(session_.ledger().misuse(), SizeIs(std::size(refusals)));
  // A refused call leaves its output argument untouched.
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(unused_effect, nullptr);

  // Released once; the second release is refused.
  EXPECT_EQ(streams_.AEGP_DisposeStream(stream), 0);
  // A disposed reference is no longer held, so disposing of it again or setting a flag on it is
  // refused, and so is asking for a stream from a disposed effect.
  EXPECT_EQ(streams_.AEGP_DisposeStream(stream), kRefused);
  EXPECT_EQ(dynamic_.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 0, 1), kRefused);
  EXPECT_EQ(effects_.AEGP_DisposeEffect(effect), 0);
  EXPECT_EQ(effects_.AEGP_DisposeEffect(effect), kRefused);
  EXPECT_EQ(streams_.AEGP_GetNewEffectStreamByIndex(1, effect, 1, &unused), kRefused);

  // Released under the other effect's scope, which holds it, so TearDown finds nothing held.
  host::CallScope scope(session_, &other);
  EXPECT_EQ(effects_.AEGP_DisposeEffect(others), 0);
}

TEST_F(EffectControls, TheStateRecordChangesWithValuesKeyframesAndLayers) {
  PF_ProgPtr ref = effect_.effect_ref();
  PF_State state{};
  ASSERT_EQ(param_utils_.PF_GetCurrentState(ref, &state), PF_Err_NONE);
  // The answers to one query per index: all, all but layers, all honouring exclusions, 0, 1, 2.
  const auto changes = [&](const PF_State& since) {
    std::vector<int> answers;
    for (PF_ParamIndex index : {-1, -2, -3, 0, 1, 2}) {
      // Starts at 9 so that a call which never writes the answer cannot pass as 0 or 1.
      PF_Boolean changed = 9;
      EXPECT_EQ(param_utils_.PF_HasParamChanged(ref, &since, index, &changed), PF_Err_NONE);
      answers.push_back(changed);
    }
    return answers;
  };
  EXPECT_THAT(changes(state), ElementsAre(0, 0, 0, 0, 0, 0));

  effect_.params().set_value(1, 0);  // the value it has
  EXPECT_THAT(changes(state), ElementsAre(0, 0, 0, 0, 0, 0));
  effect_.params().set_value(1, 5);
  // Setting 5 changes parameter 1: every whole-effect query and index 1 report it, while indices 0
  // and 2 do not.
  EXPECT_THAT(changes(state), ElementsAre(1, 1, 1, 0, 1, 0));

  ASSERT_EQ(param_utils_.PF_GetCurrentState(ref, &state), PF_Err_NONE);
  effect_.params().touch(0);  // another input layer
  // Touching the input layer at index 0 shows in every query except the one that skips layer
  // parameters.
  EXPECT_THAT(changes(state), ElementsAre(1, 0, 1, 1, 0, 0));

  ASSERT_EQ(param_utils_.PF_GetCurrentState(ref, &state), PF_Err_NONE);
  effect_.params().set_keyframes(2, {{0, 1}, {1, 2}});
  EXPECT_THAT(changes(state), ElementsAre(1, 1, 1, 0, 0, 1));
  ASSERT_EQ(param_utils_.PF_GetCurrentState(ref, &state), PF_Err_NONE);
  effect_.params().set_keyframes(2, {{1, 2}, {0, 1}});  // the same keys
  // Keyframe comparison ignores order, so the same keys in another order are no change against the
  // record taken after the first setting.
  EXPECT_THAT(changes(state), ElementsAre(0, 0, 0, 0, 0, 0));

  // A record that is not this effect's counts as changed.
  host::Effect other(nullptr, session_);
  PF_State others{};
  {
    host::CallScope scope(session_, &other);
    ASSERT_EQ(param_utils_.PF_GetCurrentState(other.effect_ref(), &others), PF_Err_NONE);
  }
  // A record captured for another effect, or a zeroed one, reports a change for every index.
  EXPECT_THAT(changes(others), ElementsAre(1, 1, 1, 1, 1, 1));
  EXPECT_THAT(changes(PF_State{}), ElementsAre(1, 1, 1, 1, 1, 1));

  PF_Boolean changed = 0;
  // Index 3 is past the last parameter and -4 is below the three whole-effect values, so both are
  // invalid.
  EXPECT_EQ(param_utils_.PF_HasParamChanged(ref, &state, 3, &changed), PF_Err_INVALID_INDEX);
  EXPECT_EQ(param_utils_.PF_HasParamChanged(ref, &state, -4, &changed), PF_Err_INVALID_INDEX);
  EXPECT_EQ(param_utils_.PF_HasParamChanged(ref, nullptr, -3, &changed), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(param_utils_.PF_GetCurrentState(ref, nullptr), PF_Err_BAD_CALLBACK_PARAM);
  // Of the four rejected calls above, two leave misuse records.
  EXPECT_THAT(session_.ledger().misuse(), SizeIs(2));
}

TEST_F(EffectControls, HandleSuiteTellsAHandlesSize) {
  const auto& handles = Get<PF_HandleSuite1>(kPFHandleSuite, kPFHandleSuiteVersion1);
  for (A_HandleSize size : {0u, 1u, 16u}) {
    PF_Handle handle = handles.host_new_handle(size);
    EXPECT_EQ(handles.host_get_handle_size(handle), size);
    handles.host_dispose_handle(handle);
    EXPECT_EQ(handles.host_get_handle_size(handle), 0u);  // no longer a handle
  }
  // Three misuse records for three passes, each of which asks for the size of a handle it has
  // already disposed of.
  EXPECT_THAT(session_.ledger().misuse(), SizeIs(3));
}

}  // namespace
