#pragma once
// A layer whose frame rate is not the render's is read at the same time, as After Effects reads
// footage without frame blending: render frame F, shown at time F / render rate, shows the layer's
// frame that is on screen at that time (frames counted from the layer's start, before any offset).

namespace fxhost {

// Whether a layer at `layer_rate` frames per second plays at another speed than a render at
// `render_rate` (rates within one part in 10,000 are the same: 23.976 and 24000/1001). False when
// either rate is unknown (0).
bool RatesDiffer(double render_rate, double layer_rate);

// The layer's frame on screen at the time of render frame `frame` (>= 0): floor(frame * layer_rate /
// render_rate), the render's rate taken exactly as its host time has it (TimeBaseForFps). Throws InputError
// when it is beyond the range of frame numbers.
int FrameAtRenderTime(int frame, double render_rate, double layer_rate);

}  // namespace fxhost
