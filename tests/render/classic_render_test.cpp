// The classic render (frame set-up, render, set-down with the settings in params[]): the same frame
// as the smart render at every time of an animation, refusals that leave the output untouched, and
// a whole session under Premiere Pro as its documentation describes it.
#include "render_fixture.h"

namespace {

constexpr PF_Pixel kMarker = {9, 8, 7, 6};

class ClassicRenderTest : public RenderTest {
 protected:
  ClassicRenderTest()
      : input_(MakeLayer<PF_Pixel>(30, 20, PatternColor)), gap_(MakeLayer<PF_Pixel>(9, 5, PatternColor)) {
    request_.input = &input_;
    request_.layers[kParamMissingTileLayer] = &gap_;
    request_.test_hooks.emplace().output_fill = kMarker;
  }

  host::RenderedFrame RenderIn(host::RenderProtocol protocol, const host::FrameRequest& request) {
    effect_.settings().render_protocol = protocol;
    return Render(request);
  }

  host::WorldBuffer input_;
  host::WorldBuffer gap_;
  host::FrameRequest request_;
};
ZELKRA_FOR_BOTH_VARIANTS(ClassicRenderTest);

// params[] holds each value at the frame's time: Time keyed from negative to positive (folded as
// pre-render folds it), Row keyed above the layer's height (clamped as the smart render clamps it).
TEST_P(ClassicRenderTest, EveryFrameOfAKeyedAnimationIsTheSmartRendersFrame) {
  effect_.params().set_keyframes(kParamTime, {{0.0, -3.5}, {2.0, 4.25}});
  effect_.params().set_keyframes(kParamRow, {{0.0, 2}, {2.0, 40}});
  effect_.params().set_value(kParamSeed, 11);
  effect_.params().set_value(kParamPosition, kPositionBehind);
  for (const A_long frame : {0, 7, 23, 30, 45, 60, 61}) {
    SCOPED_TRACE(frame);
    host::FrameRequest request = request_;
    request.current_time = frame;
    const host::RenderedFrame smart = RenderIn(host::RenderProtocol::kSmart, request);
    const host::RenderedFrame classic = RenderIn(host::RenderProtocol::kClassic, request);
    ASSERT_EQ(smart.err(), PF_Err_NONE);
    ASSERT_EQ(classic.err(), PF_Err_NONE);
    ASSERT_TRUE(classic.render && classic.frame_setdown);
    EXPECT_TRUE(SameOutput(classic.output, smart.output));
  }
}

struct ClassicRefusal {
  const char* name;
  std::function<void(std::vector<PF_ParamDef*>& params, PF_LayerDef*& output)> arrange;
};

// What the host may hand PF_Cmd_RENDER that no frame can be made of: 516, and the output as it was.
TEST_P(ClassicRenderTest, RefusedRecordsLeaveTheOutputUntouched) {
  const ClassicRefusal cases[] = {
      {"no params[]", [](std::vector<PF_ParamDef*>& params, PF_LayerDef*&) { params.clear(); }},
      {"a parameter missing",
       [](std::vector<PF_ParamDef*>& params, PF_LayerDef*&) { params[kParamSeed] = nullptr; }},
      {"no output", [](std::vector<PF_ParamDef*>&, PF_LayerDef*& output) { output = nullptr; }},
      {"an input without pixels", [](std::vector<PF_ParamDef*>& params,
                                     PF_LayerDef*&) { params[kParamInputLayer]->u.ld.data = nullptr; }},
      {"a deep input and an 8-bit output",
       [](std::vector<PF_ParamDef*>& params, PF_LayerDef*&) {
         params[kParamInputLayer]->u.ld.world_flags |= PF_WorldFlag_DEEP;
       }},
  };
  for (const ClassicRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    host::WorldBuffer output(30, 20, host::PixelDepth::k8Bit);
    output.fill(kMarker);
    std::vector<PF_ParamDef> defs(kParamCount);
    std::vector<PF_ParamDef*> params;
    for (int i = 0; i < kParamCount; ++i) {
      effect_.params().checkout(i, 0.0, defs[i]);
      params.push_back(&defs[i]);
    }
    defs[kParamInputLayer].u.ld = input_.world();
    PF_LayerDef* output_record = &output.world();
    c.arrange(params, output_record);
    host::CommandInputs inputs;
    inputs.params = params.empty() ? nullptr : params.data();
    inputs.output = output_record;
    EXPECT_EQ(effect_.run(PF_Cmd_RENDER, inputs).err, PF_Err_BAD_CALLBACK_PARAM);
    for (A_long y = 0; y < output.height(); ++y) {
      for (const PF_Pixel& p : output.row<PF_Pixel>(y)) ASSERT_TRUE(SamePixel(p, kMarker));
    }
    EXPECT_THAT(held(), testing::IsEmpty());
  }
}

// A whole session of the 64-bit deliverable under Premiere Pro: no registration, parameter UI
// updates without the AEGP suites (the controls stay visible, the state is tracked through the PF
// suites while the host serves them and is left alone quietly when it does not), an 8-bit frame
// through the classic render at NTSC time equal to After Effects' smart frame, the set-downs, and
// nothing held.
TEST(PremiereSession, RunsWithoutAegpAndRendersTheSmartFrame) {
  const host::Module module = host::Module::open(ZELKRA_PLUGIN_CS5_PATH);
  const host::WorldBuffer input = MakeLayer<PF_Pixel>(30, 20, PatternColor);
  const host::WorldBuffer gap = MakeLayer<PF_Pixel>(9, 5, PatternColor);
  host::FrameRequest request;
  request.input = &input;
  request.layers[kParamMissingTileLayer] = &gap;
  request.current_time = 1001 * 75;  // 1.25 s at 59.94 frames a second
  request.time_step = 1001;
  request.time_scale = 60000;

  host::Session after_effects_session;
  host::Effect after_effects(module, after_effects_session);
  ASSERT_EQ(after_effects.params_setup().err, PF_Err_NONE);
  after_effects.params().set_value(kParamTime, 1.75);
  const host::RenderedFrame expected = host::render_frame(after_effects, request);
  ASSERT_EQ(expected.err(), PF_Err_NONE);

  for (const bool param_utils_served : {true, false}) {
    SCOPED_TRACE(param_utils_served ? "PF Param Utils Suite served" : "PF Param Utils Suite not served");
    host::Session session;
    host::Effect effect(module, session, host::settings_for(host::premiere_profile()));
    if (!param_utils_served) session.suites().remove_family("PF Param Utils");
    ASSERT_EQ(effect.global_setup().err, PF_Err_NONE);
    EXPECT_TRUE(session.registrations().empty());
    ASSERT_EQ(effect.params_setup().err, PF_Err_NONE);
    ASSERT_EQ(effect.sequence_setup().err, PF_Err_NONE);
    const host::CommandResult changed = effect.user_changes_param(kParamTime, 1.75);
    for (const host::CommandResult& result : {changed, *effect.last_params_ui_update()}) {
      EXPECT_EQ(result.err, PF_Err_NONE);
      EXPECT_EQ(result.return_msg(), "");
      EXPECT_EQ(result.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
      EXPECT_NE(result.out.out_flags & PF_OutFlag_REFRESH_UI, 0);
    }
    EXPECT_FALSE(effect.param_hidden(kParamPosition));
    EXPECT_FALSE(effect.param_hidden(kParamFit));
    // A tracked state is a PF_State in the sequence data; untracked, the one-byte placeholder stays.
    EXPECT_EQ(session.handles().size(effect.sequence_data()), param_utils_served ? sizeof(PF_State) : 1u);

    const host::RenderedFrame frame = host::render_frame(effect, request);
    EXPECT_EQ(frame.err(), PF_Err_NONE);
    EXPECT_TRUE(SameOutput(frame.output, expected.output));
    EXPECT_EQ(session.log().count("checkout_layer"), 0u);  // nothing of the smart protocol

    EXPECT_EQ(effect.sequence_setdown().err, PF_Err_NONE);
    EXPECT_EQ(effect.global_setdown().err, PF_Err_NONE);
    EXPECT_THAT(session.ledger().held(), testing::IsEmpty());
    EXPECT_THAT(session.ledger().misuse(), testing::IsEmpty());
  }
}

}  // namespace
