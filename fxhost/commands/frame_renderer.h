#pragma once
// One frame of a render: its layers read for the frame, the plug-in's pre-render and render through the
// host, the checksum of the rendered world, and the frame handed to the run's sink. Output worlds are
// handed back to a pool for later frames, so a run allocates about one per job.

#include <cstddef>

#include "fxhost/commands/frame_sink.h"
#include "fxhost/commands/render_plan.h"
#include "fxhost/frames/frame_result.h"
#include "fxhost/frames/world_pool.h"

namespace fxhost {

class FrameRenderer {
 public:
  // `inputs` and `sink` must outlive the renderer.
  FrameRenderer(const RenderPlan& plan, RenderInputs& inputs, FrameSink& sink)
      : plan_(plan), inputs_(inputs), sink_(sink) {}

  // Renders and delivers `frame`, the `index`-th of the run; never throws: a failure is the result.
  // Called from any thread.
  FrameResult Render(std::size_t index, int frame);

 private:
  FrameResult ReadRenderDeliver(std::size_t index, int frame);

  const RenderPlan& plan_;
  RenderInputs& inputs_;
  FrameSink& sink_;
  WorldPool worlds_;
};

}  // namespace fxhost
