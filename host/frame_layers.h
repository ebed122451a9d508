// The layers of one frame and their checkouts: the layers in the frame's depth (converted once
// when they come in another), the output world, and the checkouts the plug-in makes of them in
// pre-render (checkout_layer) and render (checkout_layer_pixels, checkin_layer_pixels,
// checkout_output). Checkouts are counted in the session's ledger as Resource::LayerCheckout.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/effect.h"
#include "host/render_frame.h"
#include "host/world_buffer.h"

namespace host {

class FrameLayers {
 public:
  // Throws std::invalid_argument without an input, WorldSizeError for an output size the host refuses.
  FrameLayers(Effect& effect, const FrameRequest& request);
  FrameLayers(const FrameLayers&) = delete;
  FrameLayers& operator=(const FrameLayers&) = delete;

  // checkout_layer: records the call, counts the checkout, answers the result rectangles.
  PF_Err checkout_layer(PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest& request,
                        A_long what_time, A_long time_step, A_u_long time_scale, PF_CheckoutResult& result);
  // checkout_layer_pixels / checkin_layer_pixels of an id checked out in pre-render.
  PF_Err checkout_layer_pixels(A_long checkout_id, PF_EffectWorld** pixels);
  PF_Err checkin_layer_pixels(A_long checkout_id);
  PF_Err checkout_output(PF_EffectWorld** output);
  // The records the classic protocol hands over directly: the input as params[0] holds it (a test
  // may have edited it), and the output world.
  PF_EffectWorld& input_record() { return input_record_; }
  PF_EffectWorld& output_record() { return output_.world(); }
  // Fills a layer parameter's definition with the frame's layer of that index (null data if none).
  void supply_layer(PF_ParamIndex index, PF_LayerDef& layer) const;
  // The frame's layer or output that `record` describes exactly, or null. No lock: the worlds are
  // fixed from the frame's start (the output until take_output).
  const WorldBuffer* find(const PF_EffectWorld& record) const {
    for (const WorldBuffer* world : handed_out_) {
      if (world->describes(record)) return world;
    }
    return nullptr;
  }

  // Ends the frame as the application does: layer checkouts still open are released.
  void release_checkouts();
  std::vector<LayerCheckoutCall> checkout_calls() const;
  WorldBuffer take_output() { return std::move(output_); }

 private:
  // The frame's layer of a parameter index in the frame's depth, or null.
  const WorldBuffer* layer(PF_ParamIndex index) const;

  Effect& effect_;
  const FrameTestHooks* hooks_;                          // null for a frame without test hooks
  std::map<PF_ParamIndex, const WorldBuffer*> layers_;   // in the frame's depth
  std::vector<std::unique_ptr<WorldBuffer>> converted_;  // layers converted for this frame
  PF_EffectWorld input_record_;                          // what checkout_layer_pixels hands out
  WorldBuffer output_;
  std::vector<const WorldBuffer*> handed_out_;  // the layers above and the output

  mutable std::mutex mutex_;                   // the plug-in may call from the render's own threads
  std::map<A_long, PF_ParamIndex> checkouts_;  // checkout id -> parameter index
  std::map<A_long, long> pixel_checkouts_;     // checkout id -> pixel checkouts not checked in
  std::vector<LayerCheckoutCall> checkout_calls_;
};

}  // namespace host
