/*
 * Picks the integer time scale and step for a frame rate, and maps frame numbers to host time and
 * to seconds. It throws InputError where a rate, or a frame's time, does not fit.
 */
#include "fxhost/frames/time_base.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "fxhost/core/input_error.h"

namespace fxhost {

TimeBase TimeBaseForFps(double fps) {
  if (!(fps > 0) || !std::isfinite(fps) || fps > 1e6) {
    throw InputError("--fps: " + std::to_string(fps) + " is not a usable frame rate");
  }
  const double ntsc = std::round(fps * 1001.0 / 1000.0);
  // NTSC test, e.g. 29.97: round(29.97 * 1.001) = 30, and 30000 / 1001 = 29.97003 lies within
  // 5e-4, giving step 1001 and scale 30000; a whole-number rate never takes this path.
  if (std::abs(fps - std::round(fps)) > 1e-9 && ntsc >= 1 && std::abs(fps - ntsc * 1000.0 / 1001.0) < 5e-4) {
    return TimeBase{1001, static_cast<std::uint32_t>(ntsc * 1000)};
  }
  // A rate under 0.0005 rounds to 0 thousandths and is refused; 12.5 gives 12500 thousandths and
  // gcd 500, so step 2 and scale 25.
  const auto thousandths = static_cast<std::int64_t>(std::llround(fps * 1000.0));
  if (thousandths < 1) throw InputError("--fps: frame rates start at 0.001");
  const std::int64_t divisor = std::gcd(thousandths, std::int64_t{1000});
  return TimeBase{static_cast<std::int32_t>(1000 / divisor),
                  static_cast<std::uint32_t>(thousandths / divisor)};
}

std::int32_t FrameTime(const TimeBase& base, int frame) {
  // The product is taken in 64 bits, so the range check sees the true value.
  const std::int64_t time = std::int64_t{frame} * base.time_step;
  if (time < std::numeric_limits<std::int32_t>::min() || time > std::numeric_limits<std::int32_t>::max()) {
    throw InputError("frame " + std::to_string(frame) +
                     " is beyond the host's time range at this frame rate");
  }
  return static_cast<std::int32_t>(time);
}

HostTimeFrames FramesInHostTime(const TimeBase& base) {
  // Division truncates toward zero: the frames whose time lies within the limits, at both ends.
  const std::int64_t step = base.time_step;
  // At step 1001 the last frame is 2147483647 / 1001 = 2145338, whose time 2147483338 still fits.
  return {static_cast<int>(std::numeric_limits<std::int32_t>::min() / step),
          static_cast<int>(std::numeric_limits<std::int32_t>::max() / step)};
}

double FrameSeconds(const TimeBase& base, int frame) {
  return static_cast<double>(FrameTime(base, frame)) / base.time_scale;
}

}  // namespace fxhost
