#include "fxhost/frames/report_writer.h"

#include <exception>

#include "fxhost/core/atomic_file.h"

namespace fxhost {

ReportWriter::ReportWriter(std::filesystem::path path, RunInfo run, const FrameLog& log)
    : path_(std::move(path)), run_(std::move(run)), log_(log) {
  // A report written in place as a stream (a FIFO, a device) is written once, at the end: a reader
  // of a FIFO takes one report and is gone.
  writable_ = !AtomicFile(path_).streamed();
}

void ReportWriter::FrameDone() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (writable_ && std::chrono::duration<double>(now - last_write_).count() >= kSpacing * last_write_seconds_)
    Write();
}

void ReportWriter::Write() {
  const auto start = std::chrono::steady_clock::now();
  try {
    log_.WriteReport(path_, run_, std::chrono::duration<double>(start - start_).count(), HeldResources{},
                     true);
  } catch (const std::exception&) {
    writable_ = false;
  }
  last_write_ = std::chrono::steady_clock::now();
  last_write_seconds_ = std::chrono::duration<double>(last_write_ - start).count();
}

}  // namespace fxhost
