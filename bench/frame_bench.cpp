/*
 * Measures one effect instance rendering frames through host::render_frame with fixed settings.
 * The constructor opens the plug-in, runs the effect's global, params and sequence setup, sets
 * Time, Row and Column, and paints the input layer and an optional gap layer. RenderOnce passes
 * those layers with each frame and keeps the output, so the next frame renders into it. The
 * destructor tears the effect down in reverse order. Members are built in declaration order, so
 * module_ and session_ exist before effect_ is constructed from them.
 */
#include "frame_bench.h"

#include <cstdint>
#include <utility>

#include "host/render_frame.h"

namespace {

// Parameter indices of the effect (each parameter's id is its index).
constexpr PF_ParamIndex kTime = 1;
constexpr PF_ParamIndex kGapLayer = 3;
constexpr PF_ParamIndex kRow = 6;
constexpr PF_ParamIndex kColumn = 7;

// Builds each pixel in 8 bits, then converts it with the host's helpers for 16-bit and float
// layers.
template <typename Pixel>
Pixel InDepth(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const PF_Pixel p{a, r, g, b};
  if constexpr (std::is_same_v<Pixel, PF_Pixel16>) {
    return host::to_pixel16(p);
  } else if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) {
    return host::to_pixel_float(p);
  } else {
    return p;
  }
}

// A layer whose every channel varies across the picture, with partly transparent pixels.
template <typename Pixel>
void Paint(host::WorldBuffer& layer, int seed) {
  for (A_long y = 0; y < layer.height(); ++y) {
    auto row = layer.row<Pixel>(y);
    for (A_long x = 0; x < layer.width(); ++x) {
      // Alpha is 128 + (x + y + seed) % 128, always 128 to 255. For x=3, y=4, seed 0 that gives
      // alpha 135, red 3, green 4 and blue 3^4=7. The casts wrap larger values, so x=300 gives red
      // 44.
      row[static_cast<std::size_t>(x)] =
          InDepth<Pixel>(static_cast<std::uint8_t>(128 + (x + y + seed) % 128), static_cast<std::uint8_t>(x),
                         static_cast<std::uint8_t>(y + seed), static_cast<std::uint8_t>(x ^ y));
    }
  }
}

host::WorldBuffer MakeLayer(A_long width, A_long height, host::PixelDepth depth, int seed) {
  host::WorldBuffer layer(width, height, depth);
  switch (depth) {
    case host::PixelDepth::k8Bit:
      Paint<PF_Pixel>(layer, seed);
      break;
    case host::PixelDepth::k16Bit:
      Paint<PF_Pixel16>(layer, seed);
      break;
    case host::PixelDepth::kFloat:
      Paint<PF_PixelFloat>(layer, seed);
      break;
  }
  return layer;
}

}  // namespace

FrameBench::FrameBench(A_long width, A_long height, host::PixelDepth depth, const FrameSettings& settings)
    : module_(host::Module::open(ZELKRA_PLUGIN_PATH)),
      effect_(module_, session_),
      input_(MakeLayer(width, height, depth, 0)),
      depth_(depth),
      output_bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    host::bytes_per_pixel(depth)) {
  // As fxhost: no call log, no call counts.
  session_.log().set_recording(false);
  session_.faults().set_counting(false);
  effect_.settings().width = width;
  effect_.settings().height = height;
  effect_.global_setup();
  effect_.params_setup();
  effect_.sequence_setup();
  effect_.params().set_value(kTime, settings.time);
  effect_.params().set_value(kRow, settings.rows);
  effect_.params().set_value(kColumn, settings.columns);
  // Seed 77 makes the gap layer's pixels differ from the input's, which uses seed 0.
  if (settings.gap_layer) gap_.emplace(MakeLayer(width, height, depth, 77));
}

// The effect is torn down in the reverse order of its setup.
FrameBench::~FrameBench() {
  effect_.sequence_setdown();
  effect_.global_setdown();
}

std::string FrameBench::RenderOnce() {
  host::FrameRequest request;
  request.depth = depth_;
  request.input = &input_;
  // The gap layer goes into the request's layer slot at index 3.
  if (gap_) request.layers[kGapLayer] = &*gap_;
  // As fxhost: no test hooks; each frame renders into the world of the frame before.
  if (previous_) request.recycled_output = &*previous_;
  host::RenderedFrame frame = host::render_frame(effect_, request);
  if (frame.err() != PF_Err_NONE) return "the frame failed with result " + std::to_string(frame.err());
  // The output is kept only after a successful frame, so a failed frame leaves the last good
  // output for the next frame to render into.
  previous_.emplace(std::move(frame.output));
  return {};
}
