#include "host/render_frame.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "host/frame_context.h"
#include "host/smart_render_callbacks.h"

namespace host {
namespace {

// The frame's pre-render data, owned by the host from the moment pre-render hands it over.
//
// The application releases pre-render data itself: after the smart render of the frame has used
// it, and also when it discards the frame without rendering it (pre-render failed, the render was
// cancelled, or the frame is never rendered). Its documentation says how: through the plug-in's
// delete_pre_render_data_func when one is set, otherwise with the C library's free. So does this
// host, whichever way the frame ends: data with a delete function is freed by calling it (a delete
// function that leaves the handle held shows as a leak, one that disposes of it twice as misuse);
// data without one would go to free, which is no way to give back a host handle: that is noted
// as misuse and the data stays held, so the ledger reports it.
class PreRenderData {
 public:
  PreRenderData(Effect& effect, FrameContext& frame, const PF_PreRenderOutput& output)
      : effect_(effect),
        frame_(frame),
        data_(output.pre_render_data),
        delete_func_(output.delete_pre_render_data_func) {}
  ~PreRenderData() { release(); }
  PreRenderData(const PreRenderData&) = delete;
  PreRenderData& operator=(const PreRenderData&) = delete;

  void* data() const { return data_; }

  // The data's bytes, if it is a handle of this host.
  std::vector<std::byte> bytes() const {
    HandleStore& handles = effect_.session().handles();
    const auto handle = static_cast<PF_Handle>(data_);
    const auto size = data_ != nullptr ? handles.size(handle) : std::nullopt;
    if (!size) return {};
    const auto* block = static_cast<const std::byte*>(*handle);
    return std::vector<std::byte>(block, block + *size);
  }

  void release() {
    void* data = std::exchange(data_, nullptr);
    if (data == nullptr) return;
    if (delete_func_ != nullptr) {
      CallScope scope(effect_.session(), &effect_, &frame_);
      delete_func_(data);
    } else {
      effect_.session().ledger().note_misuse(
          "pre_render_data without delete_pre_render_data_func: the application would free it with the C "
          "library's free");
    }
  }

 private:
  Effect& effect_;
  FrameContext& frame_;
  void* data_;
  PF_DeletePreRenderDataFunc delete_func_;
};

PF_RenderRequest default_request(const WorldBuffer& input) {
  PF_RenderRequest request{};
  request.rect = {0, 0, input.width(), input.height()};
  request.field = PF_Field_FRAME;
  request.channel_mask = PF_ChannelMask_ARGB;
  return request;
}

// The classic protocol's params[]: each parameter's definition with its value at the frame's time,
// a layer parameter with the frame's layer, params[0] with the input's record. The definitions
// belong to the host and live for the frame's three commands.
class ClassicParams {
 public:
  ClassicParams(Effect& effect, FrameLayers& layers, double seconds) : defs_(effect.params().size()) {
    for (std::size_t i = 0; i < defs_.size(); ++i) {
      const auto index = static_cast<PF_ParamIndex>(i);
      effect.params().checkout(index, seconds, defs_[i]);
      if (defs_[i].param_type == PF_Param_LAYER) layers.supply_layer(index, defs_[i].u.ld);
    }
    if (!defs_.empty()) defs_[0].u.ld = layers.input_record();
    for (PF_ParamDef& def : defs_) pointers_.push_back(&def);
  }
  PF_ParamDef** get() { return pointers_.data(); }

 private:
  std::vector<PF_ParamDef> defs_;
  std::vector<PF_ParamDef*> pointers_;
};

// Frame set-up, render and frame set-down of one frame (the render only when the set-up succeeds
// and the request asks for it, the set-down whenever the set-up succeeded).
RenderedFrame render_classic(Effect& effect, const FrameRequest& request, FrameContext& frame,
                             CommandInputs& inputs) {
  if (request.depth == PixelDepth::kFloat) {
    throw std::invalid_argument("the classic render protocol has no float frames");
  }
  ClassicParams params(effect, frame.layers(),
                       static_cast<double>(request.current_time) / static_cast<double>(request.time_scale));
  inputs.params = params.get();
  inputs.output = &frame.layers().output_record();
  const CommandResult setup = effect.run(PF_Cmd_FRAME_SETUP, inputs);
  std::optional<CommandResult> render;
  std::optional<CommandResult> setdown;
  if (setup.err == PF_Err_NONE) {
    if (request.render) render = effect.run(PF_Cmd_RENDER, inputs);
    setdown = effect.run(PF_Cmd_FRAME_SETDOWN, inputs);
  }
  frame.layers().release_checkouts();

  RenderedFrame result(frame.layers().take_output());
  result.protocol = RenderProtocol::kClassic;
  result.pre_render = setup;
  result.render = render;
  result.frame_setdown = setdown;
  result.progress = frame.progress().calls();
  result.abort_calls = frame.progress().abort_calls();
  return result;
}

}  // namespace

RenderedFrame render_frame(Effect& effect, const FrameRequest& request) {
  effect.session().faults().mark(kFirstFrameMark);
  FrameContext frame(effect, request);
  const bool keep_settings = request.test_hooks && request.test_hooks->keep_settings;
  CommandInputs inputs;
  inputs.time = CommandTime{request.current_time, request.time_step, request.time_scale};
  inputs.frame = &frame;
  if (effect.settings().render_protocol == RenderProtocol::kClassic) {
    return render_classic(effect, request, frame, inputs);
  }

  PF_PreRenderInput pre_input{};
  pre_input.output_request = request.output_request.value_or(default_request(*request.input));
  pre_input.bitdepth = static_cast<A_short>(bits_per_channel(request.depth));
  PF_PreRenderOutput pre_output{};
  pre_output.result_rect = request.result_rect;
  pre_output.max_result_rect = request.max_result_rect;
  PF_PreRenderCallbacks pre_callbacks = pre_render_callbacks();
  PF_PreRenderExtra pre_extra{&pre_input, &pre_output, &pre_callbacks};
  inputs.extra = &pre_extra;
  CommandResult pre_render = effect.run(PF_Cmd_SMART_PRE_RENDER, inputs);

  PreRenderData data(effect, frame, pre_output);
  std::vector<std::byte> settings_after_pre_render = keep_settings ? data.bytes() : std::vector<std::byte>{};
  std::optional<CommandResult> render;
  std::vector<std::byte> settings_after_render;
  if (pre_render.err == PF_Err_NONE && request.render) {
    PF_SmartRenderInput render_input{};
    render_input.output_request = pre_input.output_request;
    render_input.bitdepth = pre_input.bitdepth;
    render_input.pre_render_data = data.data();
    PF_SmartRenderCallbacks render_callbacks = smart_render_callbacks();
    PF_SmartRenderExtra render_extra{&render_input, &render_callbacks};
    inputs.extra = &render_extra;
    render = effect.run(PF_Cmd_SMART_RENDER, inputs);
    if (keep_settings) settings_after_render = data.bytes();
  }
  data.release();
  frame.layers().release_checkouts();

  RenderedFrame result(frame.layers().take_output());
  result.pre_render = pre_render;
  result.pre_render_output = pre_output;
  result.settings_after_pre_render = std::move(settings_after_pre_render);
  result.settings_after_render = std::move(settings_after_render);
  result.layer_checkouts = frame.layers().checkout_calls();
  result.render = render;
  result.progress = frame.progress().calls();
  result.abort_calls = frame.progress().abort_calls();
  return result;
}

}  // namespace host
