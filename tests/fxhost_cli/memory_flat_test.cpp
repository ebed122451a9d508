// A run's memory stays flat over the number of frames: what it keeps per frame (its bookkeeping and
// the report's entries, which go to a spool file) is a few bytes, so a hundred thousand tiny frames
// with a report take no more than a thousand do, give or take a few megabytes.
// A memory check, not a timed test: the peak resident set of each run as the system counts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// The peak resident set of the running `child`, in KiB: its high-water mark (VmHWM), read until it
// ends. (The system's account after the end, ru_maxrss, would count this test's own memory: a
// spawned process carries its parent's peak over into the program it starts.)
long PeakWhileRunning(const ChildProcess& child) {
  const std::string status = "/proc/" + std::to_string(child.pid()) + "/status";
  long peak = 0;
  for (;;) {
    std::ifstream in(status);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("VmHWM:")) continue;
      peak = std::max(peak, std::stol(line.substr(6)));
      found = true;
    }
    if (!found) return peak;  // ended: its memory is gone
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The peak resident set, in KiB, of a null render of `frames` frames of 4x4 with a report.
long PeakOfNullRun(const TempFolder& folder, int frames) {
  const std::string report = (folder / ("r" + std::to_string(frames) + ".json")).string();
  ChildProcess fxhost(ZELKRA_FXHOST_PATH,
                      {"render", "--quiet", "--size", "4x4", "--jobs", "2", "--max-memory", "64M", "--frames",
                       "0-" + std::to_string(frames - 1), "--output", "null", "--report", report},
                      folder / "said.txt");
  const long peak = PeakWhileRunning(fxhost);
  EXPECT_EQ(fxhost.Wait(), 0) << fxhost.Output();
  EXPECT_EQ(ReadJson(report)["summary"]["frames"], frames);
  return peak;
}

TEST(MemoryFlat, AHundredThousandFramesTakeWhatAThousandTake) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory back in quarantine: a peak here says nothing";
#endif
  const TempFolder folder("memory-flat");
  const long few = PeakOfNullRun(folder, 1000);
  const long many = PeakOfNullRun(folder, 100000);
  // 100,000 frames at 12 bytes each for the spool's index, 12 for the frame list and the plan: under
  // 3 MiB; before, each frame's result was kept four times over (some 2 KiB a frame, 200 MiB).
  EXPECT_LT(many - few, 8 * 1024) << "peak " << few << " KiB for 1,000 frames, " << many
                                  << " KiB for 100,000";
}

}  // namespace
}  // namespace fxhost
