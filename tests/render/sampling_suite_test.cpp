// The sampling suites as the plug-in calls them in a command of its effect. With nothing recorded,
// counted or made to fail, a sample takes the host's short way: it must still refuse what the gate
// and the effect check refuse, and give way to a fault rule or a call log the moment one is set.
#include "render_fixture.h"

namespace {

class SamplingSuiteTest : public RenderTest {};

TEST_P(SamplingSuiteTest, QuietSamplesKeepTheGateAndTheEffectCheck) {
  const host::WorldBuffer layer = MakeLayer<PF_Pixel>(3, 3, PatternColor);
  const host::WorldRegistry::Registration handed_out = session_.worlds().add(layer);
  const auto* suite = static_cast<const PF_Sampling8Suite1*>(
      session_.suites().find(kPFSampling8Suite, kPFSampling8SuiteVersion1));
  ASSERT_NE(suite, nullptr);
  PF_EffectWorld source = layer.world();
  PF_SampPB params{};
  params.src = &source;
  const host::CallScope in_command(session_, &effect_);
  const auto sample = [&](PF_ProgPtr effect_ref) {
    PF_Pixel out{};
    const PF_Err err = suite->area_sample(effect_ref, 2 << 16, 1 << 16, &params, &out);
    EXPECT_TRUE(SamePixel(out, err == PF_Err_NONE ? PatternColor(2, 1) : PF_Pixel{}));
    return err;
  };
  log().clear();
  log().set_recording(false);
  faults().set_counting(false);

  EXPECT_EQ(sample(effect_.effect_ref()), PF_Err_NONE);
  EXPECT_EQ(sample(nullptr), PF_Err_BAD_CALLBACK_PARAM);  // not the running effect's reference
  provoked_misuse_ = 1;
  faults().fail("area_sample", 2);  // the second sample from here
  EXPECT_EQ(sample(effect_.effect_ref()), PF_Err_NONE);
  EXPECT_EQ(sample(effect_.effect_ref()), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(sample(effect_.effect_ref()), PF_Err_NONE);
  EXPECT_EQ(faults().calls("area_sample"), 3);
  EXPECT_TRUE(log().calls().empty());

  faults().clear();
  log().set_recording(true);
  EXPECT_EQ(sample(effect_.effect_ref()), PF_Err_NONE);
  EXPECT_EQ(log().count("area_sample"), 1u);
}

ZELKRA_FOR_BOTH_VARIANTS(SamplingSuiteTest);

}  // namespace
