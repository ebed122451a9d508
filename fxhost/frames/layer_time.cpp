#include "fxhost/frames/layer_time.h"

#include <cmath>
#include <limits>
#include <string>

#include "fxhost/core/input_error.h"
#include "fxhost/frames/time_base.h"

namespace fxhost {

bool RatesDiffer(double render_rate, double layer_rate) {
  if (!(render_rate > 0) || !(layer_rate > 0)) return false;
  return std::abs(layer_rate - render_rate) > render_rate * 1e-4;
}

int FrameAtRenderTime(int frame, double render_rate, double layer_rate) {
  // The render's frame times as the host has them (23.976 is 24000/1001); what is left of rounding
  // would put a frame landing on its time a hair short of it.
  const TimeBase base = TimeBaseForFps(render_rate);
  const double at =
      std::floor(static_cast<double>(frame) * base.time_step * layer_rate / base.time_scale + 1e-6);
  if (!(at >= 0) || at > std::numeric_limits<int>::max())
    throw InputError("render frame " + std::to_string(frame) +
                     " is beyond the layer's range of frame numbers");
  return static_cast<int>(at);
}

}  // namespace fxhost
