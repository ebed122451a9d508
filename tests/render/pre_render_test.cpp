// Pre-render: the frame settings record, the input request, the result rectangles, and failures.
#include <algorithm>
#include <cmath>

#include "render_fixture.h"

using testing::IsEmpty;

namespace {

// Each test starts from request_, which holds an 8 x 6 patterned 8-bit input. Tests then change a
// copy of it, or request_ itself, and render through RenderTest::Render, which also checks that
// the host holds nothing afterwards.
class PreRenderTest : public RenderTest {
 protected:
  // request_ points at the member input_, so the pointer stays valid for the fixture's lifetime,
  // and every copy of request_ shares the same input.
  PreRenderTest() : input_(MakeLayer<PF_Pixel>(8, 6, PatternColor)) { request_.input = &input_; }

  // Pre-render alone: the host discards the frame (and its settings) without rendering it.
  host::RenderedFrame PreRender() {
    // Working on a copy leaves request_ as the test set it, so later steps still start from the
    // test's own settings.
    host::FrameRequest request = request_;
    request.render = false;
    return Render(request);
  }

  host::WorldBuffer input_;
  host::FrameRequest request_;
};

// Time and Seed as set on the parameters, and the time and seed that pre-render should write into
// the frame settings record.
struct TimeCase {
  double time;
  double seed;
  double expected_time;
  int32_t expected_seed;
};

TEST_P(PreRenderTest, NegativeTimeRendersAsPositiveTimeWithTheSeedNegated) {
  // Cases traced: -2.75 with Seed 7 is recorded as 2.75 and -7. Both 0.0 and -0.0 are kept
  // unchanged. -1.0 with Seed 0 gives 1.0 and 0, because negating zero leaves zero.
  const TimeCase cases[] = {
      {2.75, 7, 2.75, 7}, {-2.75, 7, 2.75, -7}, {0.0, 5, 0.0, 5}, {-0.0, 5, -0.0, 5}, {-1.0, 0, 1.0, 0},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Time " << c.time << ", Seed " << c.seed);
    Set(kParamTime, c.time);
    Set(kParamSeed, c.seed);
    const host::RenderedFrame result = PreRender();
    ASSERT_EQ(result.err(), PF_Err_NONE);
    const PuzzleInfo info = SettingsOf(result.settings_after_pre_render);
    EXPECT_EQ(info.time, c.expected_time);
    // EXPECT_EQ on doubles treats 0.0 and -0.0 as equal, so only the sign bit tells those two
    // cases apart.
    EXPECT_EQ(std::signbit(info.time), std::signbit(c.expected_time));
    EXPECT_EQ(info.seed, c.expected_seed);
  }
}

// The application owns the settings handle once pre-render returns and gives it back through the
// delete function pre-render sets (without one it would use the C library's free on a host handle).
// Whether the frame is rendered or discarded, that function unlocks and disposes of it once.
TEST_P(PreRenderTest, TheSettingsGoBackThroughTheDeleteFunctionRenderedOrNot) {
  for (const bool render : {false, true}) {
    SCOPED_TRACE(render ? "rendered" : "discarded");
    host::FrameRequest request = request_;
    request.render = render;
    // Clearing the log makes the disposal calls counted below belong to this frame alone.
    log().clear();
    const host::RenderedFrame result = Render(request);  // checks that nothing is held
    ASSERT_EQ(result.err(), PF_Err_NONE);
    EXPECT_NE(result.pre_render_output.delete_pre_render_data_func, nullptr);
    const std::vector<std::string> disposals = log().calls_of("host_dispose_handle");
    ASSERT_FALSE(disposals.empty());
    // The last disposal call's logged text must occur exactly once among all disposal calls, so
    // that handle was not disposed of twice.
    EXPECT_EQ(std::count(disposals.begin(), disposals.end(), disposals.back()), 1);
  }
}

TEST_P(PreRenderTest, RecordsTheSettingsAsSetWithMissingTileAsAFraction) {
  // 50 rows is recorded as set, even though the 8 x 6 input cannot hold that many.
  Set(kParamRow, 50);  // clamping is the render's, not pre-render's
  Set(kParamColumn, 3);
  Set(kParamReturn, 1);
  Set(kParamPosition, kPositionBehind);
  Set(kParamFit, 1);
  // Each percent is paired with its expected fraction. 1.0, 0.0 and 0.25 are exact in binary, so
  // comparing doubles with EXPECT_EQ is sound.
  const std::pair<double, double> fractions[] = {{100, 1.0}, {0, 0.0}, {25, 0.25}};
  for (const auto& [percent, fraction] : fractions) {
    Set(kParamMissingTile, percent);
    const PuzzleInfo info = SettingsOf(PreRender().settings_after_pre_render);
    EXPECT_EQ(info.missing_tile, fraction) << percent << " %";
    EXPECT_EQ(info.rows, 50);
    EXPECT_EQ(info.columns, 3);
    EXPECT_EQ(info.return_flag, 1);
    EXPECT_EQ(info.position, kPositionBehind);
    EXPECT_EQ(info.fit, 1);
  }
}

TEST_P(PreRenderTest, RequestsTheInputAsTheOutputWasRequestedKeepingRgbOfZeroAlpha) {
  PF_RenderRequest output_request{};
  // Left 1, top 2, right 7, bottom 5 lies inside the 8 x 6 input. The max result rectangle
  // reaching right 8 therefore comes from the layer's width.
  output_request.rect = {1, 2, 7, 5};
  output_request.field = PF_Field_UPPER;
  output_request.channel_mask = PF_ChannelMask_ALPHA | PF_ChannelMask_RED;
  output_request.preserve_rgb_of_zero_alpha = false;
  request_.output_request = output_request;
  request_.current_time = 45;
  request_.time_step = 3;
  request_.time_scale = 90;

  const host::RenderedFrame result = PreRender();
  ASSERT_EQ(result.err(), PF_Err_NONE);
  ASSERT_EQ(result.layer_checkouts.size(), 1u);
  const host::LayerCheckoutCall& call = result.layer_checkouts[0];
  EXPECT_EQ(call.index, 0);
  EXPECT_EQ(call.checkout_id, 0);
  EXPECT_EQ(call.what_time, 45);
  EXPECT_EQ(call.time_step, 3);
  EXPECT_EQ(call.time_scale, 90u);
  PF_RenderRequest expected = output_request;
  expected.preserve_rgb_of_zero_alpha = true;
  // The whole request is compared byte for byte. Field, rect and channel mask must all pass
  // through unchanged, with only preserve_rgb_of_zero_alpha turned on.
  EXPECT_EQ(std::memcmp(&call.request, &expected, sizeof(expected)), 0);
  // The host clipped the request to the layer and said so; pre-render passed it on.
  EXPECT_EQ(result.pre_render_output.result_rect.left, 1);
  EXPECT_EQ(result.pre_render_output.result_rect.bottom, 5);
  EXPECT_EQ(result.pre_render_output.max_result_rect.right, 8);
  // Every parameter was read at the frame's time.
  for (const std::string& call_text : log().calls_of("checkout_param")) {
    // Each parameter checkout call's text ends with the frame's time, step and scale: 45, 3, 90.
    EXPECT_THAT(call_text, testing::HasSubstr(", 45, 3, 90)"));
  }
}

struct UnionCase {
  const char* name;
  PF_LRect output;  // handed over by the host
  PF_LRect input;   // the input's checkout result
  PF_LRect expected;
};

TEST_P(PreRenderTest, ReportsTheUnionOfTheInputResultWithWhatTheHostHandedOver) {
  // Traced: output {0,0,10,10} with input {5,-5,20,8} gives the smallest left and top with the
  // largest right and bottom, which is {0,-5,20,10}. A rectangle with right not greater than left,
  // such as {5,5,5,9}, counts as empty. When the output is empty, even an empty input {3,3,1,1} is
  // copied as it is.
  const UnionCase cases[] = {
      {"empty output takes the input", {0, 0, 0, 0}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      {"bounding box", {0, 0, 10, 10}, {5, -5, 20, 8}, {0, -5, 20, 10}},
      {"empty input leaves the output", {0, 0, 10, 10}, {5, 5, 5, 9}, {0, 0, 10, 10}},
      {"empty output copies an empty input", {0, 0, 0, 0}, {3, 3, 1, 1}, {3, 3, 1, 1}},
      {"input inside the output", {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}},
  };
  for (const UnionCase& c : cases) {
    SCOPED_TRACE(c.name);
    request_.result_rect = c.output;
    request_.max_result_rect = c.output;
    PF_CheckoutResult answer{};
    answer.result_rect = c.input;
    answer.max_result_rect = c.input;
    // emplace replaces any earlier hooks, so each case's checkout answer alone decides the input's
    // rectangles.
    request_.test_hooks.emplace().checkout_answer = answer;
    const host::RenderedFrame result = PreRender();
    ASSERT_EQ(result.err(), PF_Err_NONE);
    for (const PF_LRect& r :
         {result.pre_render_output.result_rect, result.pre_render_output.max_result_rect}) {
      EXPECT_EQ(r.left, c.expected.left);
      EXPECT_EQ(r.top, c.expected.top);
      EXPECT_EQ(r.right, c.expected.right);
      EXPECT_EQ(r.bottom, c.expected.bottom);
    }
  }
}

TEST_P(PreRenderTest, HandsBackEveryParameterItCheckedOut) {
  ASSERT_EQ(PreRender().err(), PF_Err_NONE);
  // Eight checkouts matched by eight check-ins: every parameter read is handed back.
  EXPECT_EQ(log().count("checkout_param"), 8u);
  EXPECT_EQ(log().count("checkin_param"), 8u);
}

// The nth call to op fails with expected. checkouts_made counts the parameter checkouts that
// succeeded first, and each of these must still be checked in.
struct FailureCase {
  const char* op;
  long nth;
  PF_Err expected;
  std::size_t checkouts_made;  // parameter checkouts before the failure
};

TEST_P(PreRenderTest, FailuresReturnTheirCodeLeaveTheRectanglesAndHoldNothing) {
  // Failing the 5th checkout_param leaves four made and four check-ins. checkout_layer fails only
  // after all eight parameter checkouts. Handle creation and locking fail before any parameter is
  // read.
  const FailureCase cases[] = {
      {"host_new_handle", 1, PF_Err_OUT_OF_MEMORY, 0},
      {"host_lock_handle", 1, PF_Err_OUT_OF_MEMORY, 0},
      {"checkout_param", 1, PF_Err_INTERNAL_STRUCT_DAMAGED, 0},
      {"checkout_param", 5, PF_Err_INTERNAL_STRUCT_DAMAGED, 4},
      {"checkout_param", 8, PF_Err_INTERNAL_STRUCT_DAMAGED, 7},
      {"checkout_layer", 1, PF_Err_INTERNAL_STRUCT_DAMAGED, 8},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.op << " #" << c.nth);
    // Each case arms only its own failure and counts only its own calls.
    faults().clear();
    log().clear();
    faults().fail(c.op, c.nth);
    // Rectangles set before the call show that a failed pre-render leaves them as handed over.
    request_.result_rect = {1, 1, 2, 2};
    request_.max_result_rect = {1, 1, 2, 2};
    const host::RenderedFrame result = Render(request_);
    EXPECT_EQ(result.err(), c.expected);
    // A failed pre-render is not followed by a render.
    EXPECT_FALSE(result.render.has_value());
    EXPECT_EQ(result.pre_render_output.result_rect.right, 2);
    EXPECT_EQ(result.pre_render_output.max_result_rect.right, 2);
    EXPECT_EQ(log().count("checkin_param"), c.checkouts_made);
    EXPECT_EQ(result.pre_render.return_msg(), "");
  }
}

ZELKRA_FOR_BOTH_VARIANTS(PreRenderTest);

}  // namespace
