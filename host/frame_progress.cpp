/*
 * Counts abort and progress calls under one mutex. From the Nth call on, as the hooks set, they
 * answer PF_Interrupt_CANCEL.
 */
#include "host/frame_progress.h"

namespace host {

PF_Err FrameProgress::abort() {
  std::lock_guard lock(mutex_);
  ++abort_calls_;
  const long from = hooks_ != nullptr ? hooks_->cancel_from_abort_call : 0;
  // A from of 0 never cancels; with 3, calls 1 and 2 go on and 3 onward cancel.
  return from > 0 && abort_calls_ >= from ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_Err FrameProgress::watched_report(A_long current, A_long total) {
  std::lock_guard lock(mutex_);
  const long calls = ++progress_calls_;
  // hooks_ is set here, since watched_ requires it.
  if (hooks_->record_progress) calls_.emplace_back(current, total);
  const long from = hooks_->cancel_from_progress_call;
  return from > 0 && calls >= from ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

std::vector<std::pair<A_long, A_long>> FrameProgress::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

long FrameProgress::abort_calls() const {
  std::lock_guard lock(mutex_);
  return abort_calls_;
}

}  // namespace host
