// Rendering one frame of an effect the way the application does it, in the effect's render protocol
// (EffectSettings::render_protocol). Smart: pre-render, then smart render, with the pre-render data
// carried from one to the other and released afterwards. Classic: frame set-up, render and frame
// set-down, each with params[] holding every parameter's value at the frame's time (keyframes
// included), params[0] the input layer and a layer parameter its layer, and the output world as the
// output argument. Either way the layers are delivered in the frame's depth and the host allocates
// the output world.
//
// render_frame may be called from several threads at once on one Effect: each frame has its own
// in/out records, extras, worlds and layer checkouts; the module, the parameter store (only read)
// and the session's ledger, call log and fault plan are shared.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "host/effect.h"
#include "host/world_buffer.h"
#include "pf_host_interface.h"

namespace host {

// What a test may change in a frame, or watch of it. A frame rendered without hooks (as fxhost
// renders) changes nothing, keeps no progress calls and copies no pre-render data.
struct FrameTestHooks {
  // Changes the input's record before checkout_layer_pixels hands it out (e.g. a short rowbytes).
  std::function<void(PF_EffectWorld&)> edit_input_record;
  // What checkout_layer answers, instead of the requested rectangle clipped to the layer and the
  // layer's bounds.
  std::optional<PF_CheckoutResult> checkout_answer;
  // What the output holds before the render, instead of transparent black (or, in a recycled
  // world, the earlier frame's pixels).
  std::optional<PF_Pixel> output_fill;
  // abort and progress answer PF_Interrupt_CANCEL from their Nth call of this frame on (0: never).
  long cancel_from_abort_call = 0;
  long cancel_from_progress_call = 0;
  // Keep each progress call (RenderedFrame::progress) and the pre-render data's bytes
  // (RenderedFrame::settings_after_pre_render, settings_after_render).
  bool record_progress = true;
  bool keep_settings = true;
};

struct FrameRequest {
  // The frame's time: current_time / time_scale seconds.
  A_long current_time = 0;
  A_long time_step = 1;
  A_u_long time_scale = 30;
  // The depth the frame is rendered in; every layer is delivered in it.
  PixelDepth depth = PixelDepth::k8Bit;

  // The layer the effect is applied to (parameter 0), in any depth: converted when it differs.
  // Required; it must outlive the call and may be shared by frames on several threads.
  const WorldBuffer* input = nullptr;
  // The layer parameters that have a layer (e.g. 3, the Missing Tile Layer), likewise. A layer
  // parameter not listed here is checked out without pixels (null data).
  std::map<PF_ParamIndex, const WorldBuffer*> layers;

  // The output world: the input's size unless given, rows optionally padded.
  std::optional<A_long> output_width;
  std::optional<A_long> output_height;
  A_long output_row_padding = 0;
  // A world of an earlier frame (RenderedFrame::output) to render into instead of a new one: taken
  // (moved from) when it has the output's size, depth and row padding. As the application's output
  // worlds, its pixels keep the earlier frame's until the effect writes them; its padding is zeroed.
  // A render of many frames then allocates and clears no world per frame.
  WorldBuffer* recycled_output = nullptr;

  // The pre-render: the output request (the whole input, whole frame, all channels unless given)
  // and the output rectangles the host hands over (empty unless given).
  std::optional<PF_RenderRequest> output_request;
  PF_LRect result_rect = {};
  PF_LRect max_result_rect = {};

  // false: the frame is discarded after pre-render without being rendered.
  bool render = true;
  // Absent for a frame rendered as the application renders it.
  std::optional<FrameTestHooks> test_hooks;
};

// One checkout_layer call of the pre-render, as the plug-in made it.
struct LayerCheckoutCall {
  PF_ParamIndex index;
  A_long checkout_id;
  PF_RenderRequest request;
  A_long what_time;
  A_long time_step;
  A_u_long time_scale;
};

struct RenderedFrame {
  explicit RenderedFrame(WorldBuffer output_world) : output(std::move(output_world)) {}

  RenderProtocol protocol = RenderProtocol::kSmart;  // the protocol the frame was rendered in
  // Pre-render, or in the classic protocol frame set-up.
  CommandResult pre_render;
  // The pre-render output as the plug-in left it (pre_render_data is freed by now: only its value).
  PF_PreRenderOutput pre_render_output = {};
  // The pre-render data's bytes right after pre-render and after render, kept when the test hooks
  // ask (empty when there was none, or when the frame was not rendered).
  std::vector<std::byte> settings_after_pre_render;
  std::vector<std::byte> settings_after_render;
  std::vector<LayerCheckoutCall> layer_checkouts;

  // Absent when the frame was not rendered (pre-render or frame set-up failed, or the request said so).
  std::optional<CommandResult> render;
  // The classic protocol's frame set-down, sent whenever frame set-up succeeded.
  std::optional<CommandResult> frame_setdown;
  // Each progress call of the render, (current, total), kept when the test hooks ask.
  std::vector<std::pair<A_long, A_long>> progress;
  long abort_calls = 0;
  WorldBuffer output;

  // The first error of pre-render (or frame set-up), render and frame set-down.
  PF_Err err() const {
    if (pre_render.err != PF_Err_NONE) return pre_render.err;
    if (render && render->err != PF_Err_NONE) return render->err;
    return frame_setdown ? frame_setdown->err : PF_Err_NONE;
  }
};

// Runs pre-render (or frame set-up) and, unless it fails or the request says otherwise, render for
// one frame; in the classic protocol frame set-down follows a successful set-up. Reaches the fault
// plan's kFirstFrameMark first.
// Throws std::invalid_argument without an input or for a float frame in the classic protocol (which
// knows 8 and 16-bit only), WorldSizeError for an output size the host refuses.
RenderedFrame render_frame(Effect& effect, const FrameRequest& request);

}  // namespace host
