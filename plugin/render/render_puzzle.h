// The puzzle of one frame once its settings and worlds are gathered, by either door (smart render
// from the pre-render record, classic render from params[]): the grid and the start of the walk, the
// gap image, the walk, the composition, and the clean-up of what they made.
#pragma once

#include "entry/suite_handler.h"
#include "pf_host_interface.h"
#include "render/gap_image_world.h"
#include "render/puzzle_info.h"
#include "render/render_cleanup.h"
#include "render/render_setup.h"

// Renders the frame in the context's depth (the one choice of depth), then frees the gap image and
// the tables; the first error recorded is the one returned. world_suite2 is needed only for a float
// frame. info's Row and Column are clamped in place.
PF_Err RenderPuzzleFrame(const RenderContext& context, PuzzleInfo& info, SuiteHandler& suites,
                         const PF_WorldSuite2* world_suite2, RenderTables& tables, GapImageWorld& gap);
