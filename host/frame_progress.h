// Progress and cancellation of one frame: the abort and progress callbacks while it renders.
// Without test hooks both only answer that the render goes on (abort calls are counted); a test
// may keep each progress call and make either answer PF_Interrupt_CANCEL from its Nth call on.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "host/render_frame.h"

namespace host {

class FrameProgress {
 public:
  // `hooks` (null for none) must outlive the frame.
  explicit FrameProgress(const FrameTestHooks* hooks)
      : hooks_(hooks),
        watched_(hooks != nullptr && (hooks->record_progress || hooks->cancel_from_progress_call > 0)) {}
  FrameProgress(const FrameProgress&) = delete;
  FrameProgress& operator=(const FrameProgress&) = delete;

  PF_Err abort();
  PF_Err report(A_long current, A_long total) {
    // A frame whose progress no test watches is done here, with nothing counted, saved or called
    // (a frame of a million tiles makes a million calls); the rest is out of line.
    if (!watched_) [[likely]]
      return PF_Err_NONE;
    return watched_report(current, total);
  }

  std::vector<std::pair<A_long, A_long>> calls() const;
  long abort_calls() const;

 private:
  PF_Err watched_report(A_long current, A_long total);

  const FrameTestHooks* hooks_;
  const bool watched_;
  mutable std::mutex mutex_;
  std::vector<std::pair<A_long, A_long>> calls_;
  long progress_calls_ = 0;
  long abort_calls_ = 0;
};

}  // namespace host
