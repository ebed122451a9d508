// The render's set-up: refused worlds leave the output untouched; the output is cleared; layers
// of no size and grids of one tile.
#include "host/world_suites.h"
#include "render_fixture.h"

using testing::Each;
using testing::IsEmpty;

namespace {

// The output is prefilled with this marker, so any pixel a refused render leaves alone still holds
// it.
constexpr PF_Pixel kMarker = {9, 8, 7, 6};

// A world suite version 2 whose PF_GetPixelFormat answers a chosen format for any world, so a
// test can hand the render worlds the host itself would not vouch for.
PF_PixelFormat g_answered_format = PF_PixelFormat_ARGB32;
// A plain function in a suite table cannot capture state, so the answered format comes from a
// global that AnswerPixelFormat sets.
PF_Err AnswerFormat(const PF_EffectWorld*, PF_PixelFormat* format) {
  *format = g_answered_format;
  return PF_Err_NONE;
}
// New and dispose come from the host's own suite, so only the pixel-format query differs.
const PF_WorldSuite2 kAnsweringWorldSuite2 = {host::kWorldSuite2.PF_NewWorld,
                                              host::kWorldSuite2.PF_DisposeWorld, AnswerFormat};

class RenderSetupTest : public RenderTest {
 protected:
  RenderSetupTest() : input_(MakeLayer<PF_Pixel>(12, 8, PatternColor)) {
    request_.input = &input_;
    // Output prefilled with kMarker: pixels the render never writes stay visible as the marker.
    request_.test_hooks.emplace().output_fill = kMarker;
  }

 public:
  // Public so that RefusalCase lambdas, which receive a RenderSetupTest&, can call it. The
  // answering suite stays registered until the refusal loop puts host::kWorldSuite2 back.
  void AnswerPixelFormat(PF_PixelFormat format) {
    g_answered_format = format;
    session_.suites().add(kPFWorldSuite, kPFWorldSuiteVersion2, &kAnsweringWorldSuite2);
  }

 protected:
  // Every pixel of the output, padding aside, still holds the marker.
  static bool Untouched(const host::WorldBuffer& output) {
    // row<PF_Pixel> covers only the world's width, so row padding is never inspected.
    for (A_long y = 0; y < output.height(); ++y) {
      for (const PF_Pixel& p : output.row<PF_Pixel>(y)) {
        if (!SamePixel(p, kMarker)) return false;
      }
    }
    return true;
  }

  host::WorldBuffer input_;
  host::FrameRequest request_;
};

struct RefusalCase {
  const char* name;
  PF_Err expected;
  // Edits the fixture or the request copy before the frame is rendered.
  std::function<void(RenderSetupTest&, host::FrameRequest&)> arrange;
};

TEST_P(RenderSetupTest, RefusedWorldsLeaveTheOutputUntouched) {
  // Against the 12 x 8 input, each case is refused: output 11 wide, output 10 wide plus 1 of
  // padding, an input row of 11 * 4 bytes (eleven 8-bit pixels), or output 7 high.
  const RefusalCase cases[] = {
      {"unknown pixel format", PF_Err_BAD_CALLBACK_PARAM,
       [](RenderSetupTest& t, host::FrameRequest&) { t.AnswerPixelFormat(PF_FOURCC('a', 'b', 'c', 'd')); }},
      {"input the host does not know", PF_Err_BAD_CALLBACK_PARAM,
       [](RenderSetupTest&, host::FrameRequest& r) {
         r.test_hooks->edit_input_record = [](PF_EffectWorld& w) { w.platform_ref = nullptr; };
       }},
      {"output row shorter than the input", 255,
       [](RenderSetupTest&, host::FrameRequest& r) { r.output_width = 11; }},
      {"output row of the input's width only with padding", 255,
       [](RenderSetupTest&, host::FrameRequest& r) {
         r.output_width = 10;
         r.output_row_padding = 1;
       }},
      {"input row shorter than its width", 255,
       [](RenderSetupTest& t, host::FrameRequest& r) {
         // ARGB32 is answered so that the format is accepted and the short input row is what gets
         // refused.
         t.AnswerPixelFormat(PF_PixelFormat_ARGB32);
         r.test_hooks->edit_input_record = [](PF_EffectWorld& w) { w.rowbytes = 11 * 4; };
       }},
      {"heights differ", 255, [](RenderSetupTest&, host::FrameRequest& r) { r.output_height = 7; }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::FrameRequest request = request_;
    c.arrange(*this, request);
    const host::RenderedFrame result = Render(request);
    // Pre-render succeeded, so a render ran, and its own error is checked.
    ASSERT_TRUE(result.render.has_value());
    EXPECT_EQ(result.render->err, c.expected);
    EXPECT_TRUE(Untouched(result.output));
    // No fill call at all: the refusal comes before the output is cleared.
    EXPECT_EQ(log().count("fill"), 0u);
    // Restoring the host's suite keeps one case's answered format from reaching the next.
    session_.suites().add(kPFWorldSuite, kPFWorldSuiteVersion2, &host::kWorldSuite2);
  }
}

TEST_P(RenderSetupTest, AWiderOutputKeepsItsExtraColumnsTransparent) {
  const host::RenderedFrame same_width = Render(request_);
  // 15 wide with 2 of padding: columns 12 to 14 lie beyond the 12-wide input and must come out as
  // all zeros.
  request_.output_width = 15;
  request_.output_row_padding = 2;
  const host::RenderedFrame wider = Render(request_);
  ASSERT_EQ(wider.err(), PF_Err_NONE);
  for (A_long y = 0; y < 8; ++y) {
    for (A_long x = 0; x < 15; ++x) {
      const PF_Pixel p = wider.output.at<PF_Pixel>(x, y);
      if (x < 12) {
        EXPECT_TRUE(SamePixel(p, same_width.output.at<PF_Pixel>(x, y))) << x << ", " << y;
      } else {
        EXPECT_TRUE(SamePixel(p, PF_Pixel{0, 0, 0, 0})) << x << ", " << y;
      }
    }
  }
}

TEST_P(RenderSetupTest, AFailingFillStillGivesACleanFrame) {
  const host::RenderedFrame expected = Render(request_);
  // The first fill call fails, yet the frame equals the unfailed one, so the output still gets
  // cleared.
  faults().fail("fill", 1);
  const host::RenderedFrame result = Render(request_);
  EXPECT_EQ(result.err(), PF_Err_NONE);
  EXPECT_TRUE(SameOutput(result.output, expected.output));
}

TEST_P(RenderSetupTest, ALayerOfNoSizeGivesAClearedOutputAndNoError) {
  host::WorldBuffer gap_layer = MakeLayer<PF_Pixel>(4, 4, PatternColor);
  // Zero width, zero height, or both.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    host::WorldBuffer empty(width, height, host::PixelDepth::k8Bit);
    host::FrameRequest request = request_;
    request.input = &empty;
    // With 0 x 5, the output is 3 x 5, which has pixels to clear. With 5 x 0, there are none.
    request.output_width = width + 3;  // wider, so there are pixels to clear when the height is not 0
    request.layers[kParamMissingTileLayer] = &gap_layer;
    log().clear();
    const host::RenderedFrame result = Render(request);
    EXPECT_EQ(result.err(), PF_Err_NONE);
    for (A_long y = 0; y < result.output.height(); ++y) {
      EXPECT_THAT(result.output.row<PF_Pixel>(y), Each(testing::Truly([](const PF_Pixel& p) {
                    return SamePixel(p, PF_Pixel{0, 0, 0, 0});
                  })));
    }
    EXPECT_EQ(log().count("host_new_handle"), 1u);  // the settings record only
    EXPECT_EQ(log().count("new_world"), 0u);
    // Zero tiles: at least one of rows and columns is recorded as 0.
    EXPECT_EQ(
        SettingsOf(result.settings_after_render).rows * SettingsOf(result.settings_after_render).columns, 0);
  }
}

TEST_P(RenderSetupTest, AOnePixelLayerIsOneTileShownAsItIs) {
  host::WorldBuffer pixel = MakeLayer<PF_Pixel>(1, 1, [](A_long, A_long) { return PF_Pixel{255, 1, 2, 3}; });
  host::WorldBuffer gap_layer = MakeLayer<PF_Pixel>(4, 4, PatternColor);
  request_.input = &pixel;
  request_.layers[kParamMissingTileLayer] = &gap_layer;
  // A fractional Time would move tiles, but a one-tile grid shows its single pixel unchanged.
  Set(kParamTime, 5.5);
  const host::RenderedFrame result = Render(request_);
  ASSERT_EQ(result.err(), PF_Err_NONE);
  EXPECT_TRUE(SamePixel(result.output.at<PF_Pixel>(0, 0), PF_Pixel{255, 1, 2, 3}));
  const PuzzleInfo info = SettingsOf(result.settings_after_render);
  EXPECT_EQ(info.rows, 1);
  EXPECT_EQ(info.columns, 1);
  // One world made and one disposed: the gap image is created and freed without being drawn.
  EXPECT_EQ(log().count("new_world"), 1u);  // the gap image was made, not drawn, and freed
  EXPECT_EQ(log().count("dispose_world"), 1u);
}

// Runs every test above for both plug-in variants.
ZELKRA_FOR_BOTH_VARIANTS(RenderSetupTest);

}  // namespace
