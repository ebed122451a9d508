/*
 * Counts each frame result as done, skipped or failed, and turns the counts and the wall time into
 * the one-line run summary with its frames per second.
 */
#include "fxhost/frames/run_summary.h"

#include <cstdio>

#include "fxhost/frames/progress.h"

namespace fxhost {

void CountFrame(RunCounts& counts, const FrameResult& frame) {
  // Skipped is tested first, so a skipped frame counts as skipped whatever its succeeded flag
  // says.
  if (frame.skipped) {
    ++counts.skipped;
  } else if (frame.succeeded) {
    ++counts.done;
  } else {
    ++counts.failed;
  }
}

RunCounts CountFrames(std::span<const FrameResult> frames) {
  RunCounts counts;
  for (const FrameResult& frame : frames) CountFrame(counts, frame);
  return counts;
}

std::string SummaryLine(const RunCounts& counts, double wall_seconds) {
  const std::size_t rendered = counts.done + counts.failed;
  // With no wall time the rate is 0, not a division by zero.
  const double fps = wall_seconds > 0 ? static_cast<double>(rendered) / wall_seconds : 0;
  char wall[32];
  // At two decimals, 59.995 and above would print as "60.00 s", so from there the clock format
  // takes over.
  if (wall_seconds < 59.995) {
    std::snprintf(wall, sizeof wall, "%.2f s", wall_seconds);
  } else {
    std::snprintf(wall, sizeof wall, "%s", FormatDuration(wall_seconds).c_str());
  }
  char line[160];
  std::snprintf(line, sizeof line, "fxhost: %zu frames: %zu done, %zu skipped, %zu failed; %s, %.1f fps",
                counts.done + counts.skipped + counts.failed, counts.done, counts.skipped, counts.failed,
                wall, fps);
  return line;
}

}  // namespace fxhost
