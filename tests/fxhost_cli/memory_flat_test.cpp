// A run's memory stays flat over the number of frames: what it keeps per frame (its bookkeeping and
// the report's entries, which go to a spool file) is a few bytes, so a hundred thousand tiny frames
// with a report take no more than a thousand do, give or take a few megabytes, within a budget of 64M.
// A memory check, not a timed test: the peak resident set of each run as the system counts it.
#include <gtest/gtest.h>

#include <string>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// The peak resident set, in KiB, of a null render of `frames` frames of 4x4 with a report.
long PeakOfNullRun(const TempFolder& folder, int frames) {
  const std::string report = (folder / ("r" + std::to_string(frames) + ".json")).string();
  ChildProcess fxhost(ZELKRA_FXHOST_PATH,
                      {"render", "--quiet", "--size", "4x4", "--jobs", "2", "--max-memory", "64M", "--frames",
                       "0-" + std::to_string(frames - 1), "--output", "null", "--report", report},
                      folder / "said.txt");
  EXPECT_EQ(fxhost.Wait(), 0) << fxhost.Output();
  EXPECT_EQ(ReadJson(report)["summary"]["frames"], frames);
  return fxhost.peak_kib();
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
  EXPECT_LT(many, 64 * 1024) << "over the budget of --max-memory 64M";
}

}  // namespace
}  // namespace fxhost
