// The classic render (PF_Cmd_RENDER), which Premiere Pro and every host without SmartFX send: the
// frame's settings from params[], the input from params[0], the output the host passes, then the
// same puzzle of the frame as the smart render, and the clean-up on every way out.
#include "entry/suite_handler.h"
#include "render/gap_image_world.h"
#include "render/render_cleanup.h"
#include "render/render_handlers.h"
#include "render/render_puzzle.h"
#include "render/render_setup.h"

PF_Err ClassicRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output) {
  SuiteHandler suites(in_data->pica_basicP);
  // Declared in the order of acquisition, so that leaving by a thrown error code frees the gap
  // image, then the tables, then the SuiteHandler's suites.
  RenderTables tables(in_data);
  GapImageWorld gap(in_data->effect_ref);

  PuzzleInfo info{};
  RenderContext context{};
  PF_Err err = SetUpClassicRender(in_data, out_data, params, output, info, context);
  // No float frame comes this way, so the world suite version 2 is never needed.
  if (err == PF_Err_NONE) err = RenderPuzzleFrame(context, info, suites, nullptr, tables, gap);
  return err;
}
