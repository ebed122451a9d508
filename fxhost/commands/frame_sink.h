#pragma once
// Where rendered frames go: nothing (null output), raw files, image files or a movie, chosen once for
// a run from its output and colour. Each sink takes a frame as the rendered world and does the rest:
// the conversion to the output's colour space, when there is one, and the writing.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "fxhost/commands/render_plan.h"
#include "host/world_buffer.h"

namespace fxhost {

class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Writes the `index`-th frame of the run, frame number `frame`, from its rendered world; returns the
  // file written, "" when none. Called from any thread. Throws what writing throws.
  virtual std::string Deliver(const host::WorldBuffer& world, std::size_t index, int frame) = 0;

  // Whether the sink can take no more frames (a movie whose encoding failed): no new frame starts.
  virtual bool failed() const { return false; }

  // A frame of the run failed: what it was to be part of is not written.
  virtual void FrameFailed() {}

  // Completes what the frames went into, after the run: `done` frames delivered or failed, `failed`
  // of them failed, `stopped` when a signal stopped the run. Returns why the output could not be
  // completed ("no movie written: ..."), "" when it was (or needs nothing): then no frame is in it.
  virtual std::string Finish(std::size_t done, std::size_t failed, bool stopped);
};

// The sink for the plan's output and colour. Opens a movie (its encoder and temporary file), throwing
// InputError when it cannot be made: before any frame renders.
std::unique_ptr<FrameSink> MakeFrameSink(const RenderPlan& plan);

}  // namespace fxhost
