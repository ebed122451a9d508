/*
 * Renders one frame of a plan. It reads the layers that change per frame, builds a host request
 * that points at still or freshly read worlds, checks the memory budget, runs the plug-in and
 * hands the output to the sink. Render wraps ReadRenderDeliver with wall-clock timing. Output
 * buffers go back to worlds_ so that a later frame can reuse them. Plug-in error codes, bad_alloc
 * and other exceptions all end in a returned FrameResult carrying a message, not in an exception.
 */
#include "fxhost/commands/frame_renderer.h"

#include <chrono>
#include <optional>
#include <vector>

#include "fxhost/core/frame_rows.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/frames/frame_checksum.h"
#include "host/render_frame.h"

namespace fxhost {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Only increases are kept: before {a: 2}, after {a: 5, b: 1} gives {a: 3, b: 1}; anything released
// drops out.
HeldResources HeldIncrease(const HeldResources& after, const HeldResources& before) {
  HeldResources increase;
  for (const auto& [what, count] : after) {
    const auto was = before.find(what);
    const long long more = count - (was == before.end() ? 0 : was->second);
    if (more > 0) increase[what] = more;
  }
  return increase;
}

// The first failing stage supplies the message: pre-render, then render, then set-down. In the
// classic protocol the first stage is called frame set-up.
std::string FrameFailureMessage(const host::RenderedFrame& frame) {
  const bool classic = frame.protocol == host::RenderProtocol::kClassic;
  if (frame.pre_render.err != PF_Err_NONE) {
    const std::string message = frame.pre_render.return_msg();
    return message.empty() ? (classic ? "frame set-up failed" : "pre-render failed") : message;
  }
  if (frame.render && frame.render->err != PF_Err_NONE) return frame.render->return_msg();
  // Reached only when pre-render and render reported no error; the set-down result then explains
  // the failure.
  if (frame.frame_setdown) {
    const std::string message = frame.frame_setdown->return_msg();
    return message.empty() ? "frame set-down failed" : message;
  }
  return std::string();
}

// The worlds of the layers that change from frame to frame, one slot per layer (empty for still
// layers), read whole before any is pointed at.
std::vector<std::optional<host::WorldBuffer>> ReadMovingLayers(const RenderPlan& plan,
                                                               const std::vector<RenderLayer>& layers,
                                                               int frame) {
  // One slot per layer, kept parallel to layers so that index i matches in the request loop.
  std::vector<std::optional<host::WorldBuffer>> worlds(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].still) worlds[i] = MovingLayerWorld(layers[i], frame, plan.depth, plan.colour.working);
  }
  return worlds;
}

}  // namespace

FrameResult FrameRenderer::Render(std::size_t index, int frame) {
  const auto start = std::chrono::steady_clock::now();
  FrameResult result = ReadRenderDeliver(index, frame);
  result.seconds = SecondsSince(start);
  return result;
}

FrameResult FrameRenderer::ReadRenderDeliver(std::size_t index, int frame) {
  FrameResult result;
  result.frame = frame;
  try {
    const std::vector<RenderLayer>& layers = inputs_.layers;
    // moving must stay alive until render_frame returns, since the request points into it.
    const std::vector<std::optional<host::WorldBuffer>> moving = ReadMovingLayers(plan_, layers, frame);
    host::FrameRequest request;
    request.current_time = FrameTime(plan_.time, frame);
    request.time_step = plan_.time.time_step;
    request.time_scale = plan_.time.time_scale;
    request.depth = plan_.depth;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const host::WorldBuffer& world = layers[i].still ? *layers[i].still : *moving[i];
      // Layer index 0 is the effect's own input; the others are keyed by their layer index.
      if (layers[i].index == 0) {
        request.input = &world;
      } else {
        request.layers[layers[i].index] = &world;
      }
    }
    // The budget is checked against the input's size before rendering, so an oversized frame fails
    // here.
    CheckMemory(FrameBytes(request.input->width(), request.input->height(), plan_.depth), plan_.frame_budget,
                "a frame of " + std::to_string(request.input->width()) + "x" +
                    std::to_string(request.input->height()));
    // recycled must outlive render_frame too, because the request points at it.
    std::optional<host::WorldBuffer> recycled = worlds_.Take();
    if (recycled) request.recycled_output = &*recycled;

    // Frames one at a time tell what each left held; in parallel the ledger mixes them.
    const bool exact_held = plan_.jobs == 1;
    const host::Ledger& ledger = inputs_.plugin->session().ledger();
    // The before snapshot is taken only when frames run one at a time.
    const HeldResources before = exact_held ? HeldBy(ledger) : HeldResources{};
    const auto start = std::chrono::steady_clock::now();
    host::RenderedFrame rendered = host::render_frame(inputs_.plugin->effect(), request);
    result.render_seconds = SecondsSince(start);
    if (exact_held) result.held = HeldIncrease(HeldBy(ledger), before);
    // An error returns early: the output is neither delivered nor given back to worlds_.
    if (rendered.err() != PF_Err_NONE) {
      result.result = rendered.err();
      result.message = FrameFailureMessage(rendered);
      return result;
    }

    // The checksum comes from the plug-in's output before the sink writes it.
    result.checksum = FrameChecksumLine(frame, RowsOfWorld(rendered.output));
    result.output = sink_.Deliver(rendered.output, index, frame);
    // Given back only after delivery, so the next frame can render into the same buffer.
    worlds_.Give(std::move(rendered.output));
    result.succeeded = true;
  } catch (const std::bad_alloc&) {
    result.succeeded = false;
    result.message = "out of memory";
  } catch (const std::exception& e) {
    result.succeeded = false;
    result.message = e.what();
  }
  return result;
}

}  // namespace fxhost
