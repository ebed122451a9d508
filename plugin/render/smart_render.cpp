// The smart render: the set-up from the pre-render record and the smart-render callbacks, then the
// puzzle of the frame, and the clean-up on every way out.
#include "entry/suite_handler.h"
#include "render/gap_image_world.h"
#include "render/render_cleanup.h"
#include "render/render_handlers.h"
#include "render/render_puzzle.h"
#include "render/render_setup.h"

PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra) {
  SuiteHandler suites(in_data->pica_basicP);
  // Declared in the order of acquisition, so that leaving by a thrown error code frees the gap
  // image, then the tables, then the world suite version 2, then the SuiteHandler's suites.
  WorldSuite2Hold world_suite2(in_data, out_data);
  RenderTables tables(in_data);
  GapImageWorld gap(in_data->effect_ref);

  PuzzleInfo* info = nullptr;
  RenderContext context{};
  PF_Err err = SetUpRender(in_data, out_data, extra, suites, world_suite2, &info, context);
  if (err == PF_Err_NONE) err = RenderPuzzleFrame(context, *info, suites, world_suite2.suite(), tables, gap);

  // The clean-up: the first error recorded is the one returned.
  const PF_Err release_err = world_suite2.Release();
  if (err == PF_Err_NONE) err = release_err;
  return err;
}
