/*
 * Builds one frame's layers: the output first, then the input and other layers in the frame's
 * depth, each layer converted once if needed. Checkouts map ids to parameter indices under mutex_.
 * Each checkout and each pixel checkout is a separate ledger entry, and release_checkouts balances
 * them at frame end.
 */
#include "host/frame_layers.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/world_convert.h"

namespace host {
namespace {

// The two key forms keep a pre-render checkout and a pixel checkout of the same id as distinct
// ledger entries.
std::string checkout_key(A_long checkout_id) {
  return "checkout id " + std::to_string(checkout_id);
}
std::string pixels_key(A_long checkout_id) {
  return "pixels id " + std::to_string(checkout_id);
}

// No layer gives the empty rectangle.
PF_LRect bounds_of(const WorldBuffer* layer) {
  if (layer == nullptr) return {};
  return {0, 0, layer->width(), layer->height()};
}

// Example: {0,0,100,50} with {20,10,200,40} gives {20,10,100,40}. Rectangles that only touch or
// are apart give the empty one.
PF_LRect intersection(const PF_LRect& a, const PF_LRect& b) {
  PF_LRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return {};
  return r;
}

// Runs in the constructor's initializer list, so a missing input throws before any layer is added.
WorldBuffer make_output(const FrameRequest& request) {
  if (request.input == nullptr) throw std::invalid_argument("a frame needs an input layer");
  const std::optional<PF_Pixel> fill =
      request.test_hooks ? request.test_hooks->output_fill : std::optional<PF_Pixel>{};
  // Without an explicit size the output matches the input, e.g. 1920x1080.
  const A_long width = request.output_width.value_or(request.input->width());
  const A_long height = request.output_height.value_or(request.input->height());
  WorldBuffer* recycled = request.recycled_output;
  // A recycled world is taken only when width, height, depth and row padding all match; otherwise
  // a new one is made.
  if (recycled != nullptr && recycled->width() == width && recycled->height() == height &&
      recycled->depth() == request.depth && recycled->row_padding() == request.output_row_padding) {
    // As the application's output worlds, its pixels are not cleared (they hold the earlier
    // frame's until the effect writes them, and the effect fills its output first); its row
    // padding, which no effect writes, is zero as in a new world.
    WorldBuffer output = std::move(*recycled);
    output.clear_padding();
    if (fill) output.fill(*fill);
    return output;
  }
  WorldBuffer output(width, height, request.depth, request.output_row_padding);
  if (fill) output.fill(*fill);
  return output;
}

}  // namespace

FrameLayers::FrameLayers(Effect& effect, const FrameRequest& request)
    : effect_(effect),
      hooks_(request.test_hooks ? &*request.test_hooks : nullptr),
      input_record_{},
      output_(make_output(request)) {
  // Converted copies are owned by converted_, so the pointers in layers_ stay valid for the frame.
  auto add_layer = [&](PF_ParamIndex index, const WorldBuffer* layer) {
    if (layer == nullptr) return;
    if (layer->depth() != request.depth) {
      converted_.push_back(std::make_unique<WorldBuffer>(convert_world(*layer, request.depth)));
      layer = converted_.back().get();
    }
    layers_[index] = layer;
  };
  add_layer(0, request.input);
  for (const auto& [index, layer] : request.layers) {
    // Index 0 is always the request's input; an index-0 entry in layers is ignored.
    if (index != 0) add_layer(index, layer);
  }
  // find searches this list. The order is the layers by index, then the output.
  for (const auto& entry : layers_) handed_out_.push_back(entry.second);
  handed_out_.push_back(&output_);
  // Index 0 exists here because make_output already threw without an input. The hook edits this
  // copy only, never the buffer.
  input_record_ = layers_.at(0)->world();
  if (hooks_ != nullptr && hooks_->edit_input_record) hooks_->edit_input_record(input_record_);
}

const WorldBuffer* FrameLayers::layer(PF_ParamIndex index) const {
  const auto found = layers_.find(index);
  return found == layers_.end() ? nullptr : found->second;
}

void FrameLayers::supply_layer(PF_ParamIndex index, PF_LayerDef& def) const {
  const WorldBuffer* source = layer(index);
  if (source != nullptr) def = source->world();
}

PF_Err FrameLayers::checkout_layer(PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest& req,
                                   A_long what_time, A_long time_step, A_u_long time_scale,
                                   PF_CheckoutResult& result) {
  // Bad indices and non-layer parameters are refused before anything is recorded or counted.
  if (index < 0 || static_cast<std::size_t>(index) >= effect_.params().size()) return PF_Err_INVALID_INDEX;
  if (effect_.params().at(index).def.param_type != PF_Param_LAYER) return PF_Err_BAD_CALLBACK_PARAM;
  {
    std::lock_guard lock(mutex_);
    // Recorded even when the id turns out to be a duplicate.
    checkout_calls_.push_back({index, checkout_id, req, what_time, time_step, time_scale});
    if (checkouts_.count(checkout_id) != 0) {
      effect_.session().ledger().note_misuse("checkout_layer twice under one checkout id");
      return PF_Err_BAD_CALLBACK_PARAM;
    }
    checkouts_[checkout_id] = index;
  }
  // Counted outside mutex_, so ledger calls never run under the layers' lock.
  effect_.session().ledger().acquire(Resource::LayerCheckout, checkout_key(checkout_id));

  // A test's answer replaces the computed rectangles, but the checkout is still counted.
  if (hooks_ != nullptr && hooks_->checkout_answer) {
    result = *hooks_->checkout_answer;
    return PF_Err_NONE;
  }
  const WorldBuffer* source = layer(index);
  result = PF_CheckoutResult{};
  result.max_result_rect = bounds_of(source);
  // The requested rect clipped to the layer, e.g. {-10,-10,50,50} on a 100x100 layer gives
  // {0,0,50,50}.
  result.result_rect = intersection(req.rect, result.max_result_rect);
  result.par = {1, 1};
  // Without a layer of that index the sizes are zero and both rectangles are empty.
  result.ref_width = source != nullptr ? source->width() : 0;
  result.ref_height = source != nullptr ? source->height() : 0;
  return PF_Err_NONE;
}

PF_Err FrameLayers::checkout_layer_pixels(A_long checkout_id, PF_EffectWorld** pixels) {
  if (pixels == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *pixels = nullptr;
  // Null is handed out on every error return, and when the checked-out index has no layer.
  PF_ParamIndex index = 0;
  {
    std::lock_guard lock(mutex_);
    const auto found = checkouts_.find(checkout_id);
    if (found == checkouts_.end()) {
      effect_.session().ledger().note_misuse("checkout_layer_pixels of an id not checked out in pre-render");
      return PF_Err_BAD_CALLBACK_PARAM;
    }
    index = found->second;
    // Each call counts separately, so two checkouts of one id need two check-ins.
    ++pixel_checkouts_[checkout_id];
  }
  effect_.session().ledger().acquire(Resource::LayerCheckout, pixels_key(checkout_id));
  // The input goes out as input_record_, which a test may have edited.
  if (index == 0) {
    *pixels = &input_record_;
  } else if (const WorldBuffer* source = layer(index)) {
    // Another layer: its record as it is (only the input's may be edited by a test).
    *pixels = const_cast<PF_EffectWorld*>(&source->world());
  }
  return PF_Err_NONE;
}

PF_Err FrameLayers::checkin_layer_pixels(A_long checkout_id) {
  {
    std::lock_guard lock(mutex_);
    const auto found = pixel_checkouts_.find(checkout_id);
    // An id whose pixel checkouts were all checked in is refused like one never checked out.
    if (found == pixel_checkouts_.end() || found->second == 0) {
      effect_.session().ledger().note_misuse("checkin_layer_pixels of pixels not checked out");
      return PF_Err_BAD_CALLBACK_PARAM;
    }
    --found->second;
  }
  effect_.session().ledger().release(Resource::LayerCheckout, pixels_key(checkout_id));
  return PF_Err_NONE;
}

PF_Err FrameLayers::checkout_output(PF_EffectWorld** output) {
  if (output == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *output = &output_.world();
  return PF_Err_NONE;
}

// Releases each open pixel checkout as many times as it is still counted, then every pre-render
// checkout. Pixel counts end at zero, and checkouts_ is emptied.
void FrameLayers::release_checkouts() {
  std::lock_guard lock(mutex_);
  Ledger& ledger = effect_.session().ledger();
  for (auto& [id, count] : pixel_checkouts_) {
    for (; count > 0; --count) ledger.release(Resource::LayerCheckout, pixels_key(id));
  }
  for (const auto& entry : checkouts_) ledger.release(Resource::LayerCheckout, checkout_key(entry.first));
  checkouts_.clear();
}

// A copy, taken under the lock.
std::vector<LayerCheckoutCall> FrameLayers::checkout_calls() const {
  std::lock_guard lock(mutex_);
  return checkout_calls_;
}

}  // namespace host
