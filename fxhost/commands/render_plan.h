#pragma once
// What `fxhost render` will do, settled before its first frame: every check that can be made in
// advance is made while the plan is made, so that bad input stops the run before anything renders.
// The plan is fixed from then on; what changes while frames render (the plug-in instance, the layers'
// pictures) is kept apart in RenderInputs.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fxhost/cli/cli.h"
#include "fxhost/commands/plugin_session.h"
#include "fxhost/commands/render_layers.h"
#include "fxhost/files/existing_outputs.h"
#include "fxhost/files/movie_audio.h"
#include "fxhost/files/output_spec.h"
#include "fxhost/frames/report.h"
#include "fxhost/frames/time_base.h"
#include "host/world_buffer.h"

namespace fxhost {

struct RenderPlan {
  Options options;          // the command line, with what the input layer tells where it said nothing
  std::vector<int> frames;  // the frames of the run, in its order; empty: this task's share has none
  TimeBase time;
  OutputSpec output;
  FramePlan schedule;  // the frames skipped (their results filled in) and the frames to render
  host::PixelDepth depth = host::PixelDepth::k8Bit;
  RenderColour colour;
  int width = 0;  // the composition's size: the input layer's first picture
  int height = 0;
  int jobs = 1;                    // frames rendering at once, within the memory budget
  std::uint64_t frame_budget = 0;  // what one frame's buffers may take
  RunInfo run;                     // the report's account of the run
  host::EffectSettings host;       // the host posed as: application, time values, suites, protocol
  host::PixelDepth deepest = host::PixelDepth::kFloat;  // the deepest depth that host and protocol give
  SoundSpan sound;  // the input layer's sound a movie output carries (none: no movie)
};

// What a render reads and changes as its frames render: the plug-in instance and the layers, whose
// pictures are read frame by frame.
struct RenderInputs {
  std::optional<PluginSession> plugin;
  std::vector<RenderLayer> layers;
};

// Makes the plan for `options`: the frame list, time base, outputs (names, folders, codec, existing
// files), the plug-in (loaded, its parameters set up, the settings applied, sequence set-up), the
// layers (opened, first pictures read, still ones converted once), depth, colour, and how many frames
// render at once within the memory budget. Notes for the user go to `err` (unless --quiet). When the
// share of the frames is empty, the plan has no frames and `inputs` stay empty. Throws InputError
// (and PluginError, MemoryBudgetError) for what stops the run before its first frame.
RenderPlan PlanRender(const Options& options, std::span<const std::string> command_line, RenderInputs& inputs,
                      std::ostream& err);

// Readies the plan's outputs: removes the temporary files an earlier run over the same outputs left
// unfinished and makes the output and report folders.
void PrepareOutputs(const RenderPlan& plan, std::ostream& err);

}  // namespace fxhost
