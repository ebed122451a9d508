#pragma once
// The report of a render while it runs: rewritten (atomically) as frames finish, so that a run killed
// part-way (a farm's time limit, a cancelled task, a lost machine) still leaves a report of the frames
// it finished, marked "partial": true. The final report replaces it at the end of the run. A report
// that is a stream (a FIFO, /dev/stdout) gets the final report alone.
//
// A rewrite costs time in proportion to the frames done so far, so it is made only when at least
// kSpacing times as long as the last rewrite took has passed since: on real frames every frame, on a
// long run of tiny frames a few times a second, never more than a small share of the run.

#include <chrono>
#include <filesystem>
#include <mutex>

#include "fxhost/frames/frame_log.h"
#include "fxhost/frames/report.h"

namespace fxhost {

class ReportWriter {
 public:
  // The report at `path` of the frames `log` records (it must outlive the writer).
  ReportWriter(std::filesystem::path path, RunInfo run, const FrameLog& log);

  // Rewrites the report when due, after a frame was recorded in the log; from any thread. A failed
  // rewrite is not an error here: the final report, written by the caller, reports it.
  void FrameDone();

 private:
  static constexpr double kSpacing = 10;

  void Write();

  std::mutex mutex_;
  std::filesystem::path path_;
  RunInfo run_;
  const FrameLog& log_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_write_ = start_;
  double last_write_seconds_ = 0;
  bool writable_ = true;
};

}  // namespace fxhost
