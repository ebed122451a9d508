// The parameter set as the host receives it.
#include "params/param_ids.h"
#include "plugin_under_test.h"

using testing::IsEmpty;

class ParamsSetup : public PluginTest {};
ZELKRA_FOR_BOTH_VARIANTS(ParamsSetup);

// Each parameter's name, type, ranges and default are pinned by the golden files info_CS5.json and
// info_V32.json (fxhost info --json, compared by the params.info_json tests); here, how they arrive.
TEST_P(ParamsSetup, DeclaresTheNineParametersInOrder) {
  const host::CommandResult setup = effect_.params_setup();

  ASSERT_EQ(setup.err, PF_Err_NONE);
  EXPECT_EQ(setup.out.num_params, 10);
  ASSERT_EQ(effect_.params().size(), 10u);
  EXPECT_EQ(effect_.params().at(kParamMissingTileLayer).name(), "Missing Tile Layer");
  for (PF_ParamIndex index = 1; index < 10; ++index) {
    const PF_ParamDef def = effect_.params().at(index).def;
    EXPECT_EQ(def.uu.id, index);  // ids are the indices, so stored projects keep their values
    EXPECT_EQ(def.flags, 0);
    EXPECT_EQ(def.ui_flags, 0);
    EXPECT_EQ(def.ui_width, 0);
    EXPECT_EQ(def.ui_height, 0);
  }
  EXPECT_EQ(log().count("add_param"), 9u);
  EXPECT_EQ(log().count("AcquireSuite"), 0u);  // everything comes through in_data
  EXPECT_THAT(held(), IsEmpty());
}

TEST_P(ParamsSetup, AHostThatRefusesTheFourthParameterGetsItsErrorBack) {
  faults().fail("add_param", 4, host::Repeat::Once, PF_Err_OUT_OF_MEMORY);

  const host::CommandResult setup = effect_.params_setup();

  EXPECT_EQ(setup.err, PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(setup.out.num_params, 0);
  EXPECT_EQ(log().count("add_param"), 4u);  // nothing after the refused one
  ASSERT_EQ(effect_.params().size(), 4u);   // input layer, Time, Missing Tile, Missing Tile Layer
  EXPECT_EQ(effect_.params().at(3).name(), "Missing Tile Layer");
  EXPECT_THAT(setup.return_msg(), IsEmpty());
}
