#pragma once
// The frames of a run as they finish, kept in a few bytes a frame however long the run: each frame's
// report entry goes to a temporary spool file as it finishes and only where it lies there stays in
// memory, with the run's counts. The report is written from the spool, in frame order, a frame at a
// time; a million frames cost a dozen megabytes, not gigabytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fxhost/frames/frame_result.h"
#include "fxhost/frames/report.h"
#include "fxhost/frames/run_summary.h"

namespace fxhost {

class FrameLog {
 public:
  // `frame_count`: the run's frames, reported in that order. Without `keep_entries` only the counts are
  // kept (a run without a report).
  FrameLog(std::size_t frame_count, bool keep_entries);
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // Records the `index`-th frame's result, from any thread. A spool that cannot take it fails the
  // report (WriteReport), not the run.
  void Add(std::size_t index, const FrameResult& frame);

  // Every frame recorded that succeeded becomes failed with `message`: the output that holds them
  // could not be completed (a movie).
  void FailAll(std::string message);

  // The frames recorded so far, by what they came to.
  RunCounts counts() const;

  // Writes the report of the frames recorded, in frame order, to `path` (atomically, as WriteReport).
  // `partial` marks a report written while the run goes on. Throws std::runtime_error naming the file.
  void WriteReport(const std::filesystem::path& path, const RunInfo& run, double wall_seconds,
                   const HeldResources& held_at_end, bool partial) const;

 private:
  struct SpoolCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string Entry(std::size_t index) const;

  mutable std::mutex mutex_;
  std::unique_ptr<std::FILE, SpoolCloser> spool_;
  std::string spool_error_;  // why the spool could not be made or written, "" while it can
  std::uint64_t spool_size_ = 0;
  std::vector<std::uint64_t> offsets_;  // per frame: where its entry begins in the spool
  std::vector<std::uint32_t> lengths_;  // per frame: its entry's bytes, 0 while not recorded
  RunCounts counts_;
  std::vector<int> failed_frames_;
  double render_seconds_ = 0;
  std::string failure_;  // FailAll's message
};

}  // namespace fxhost
