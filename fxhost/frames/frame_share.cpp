/*
 * Turns a "--share I/N" argument into a task index and count, and picks that task's frames from
 * the shot's list: either every Nth frame starting at position I, or one contiguous chunk, the
 * chunks differing in size by at most one.
 */
#include "fxhost/frames/frame_share.h"

#include <algorithm>
#include <string>

#include "fxhost/core/input_error.h"
#include "fxhost/core/whole_number.h"

namespace fxhost {
FrameShare ParseFrameShare(std::string_view text) {
  const std::string context = "--share \"" + std::string(text) + "\": ";
  FrameShare share;
  if (!ParseWholeNumberPair(text, "/", share.index, share.count))
    throw InputError(context + "not I/N (task I of N, I from 0)");
  if (share.count < 1) throw InputError(context + "N must be at least 1");
  if (share.index < 0 || share.index >= share.count)
    throw InputError(context + "I must be from 0 to " + std::to_string(share.count - 1));
  return share;
}

std::vector<int> ShareOfFrames(std::span<const int> frames, FrameShare share, bool interleave) {
  const std::size_t n = static_cast<std::size_t>(share.count);
  const std::size_t i = static_cast<std::size_t>(share.index);
  std::vector<int> mine;
  if (interleave) {
    // Interleaved: 10 frames with N=3 and I=1 take positions 1, 4 and 7.
    for (std::size_t k = i; k < frames.size(); k += n) mine.push_back(frames[k]);
    return mine;
  }
  const std::size_t base = frames.size() / n;
  const std::size_t longer = frames.size() % n;  // the first `longer` chunks take one frame more
  // Each earlier chunk that is one frame longer shifts the start by one: 10 frames with N=3 give
  // base 3 and longer 1, so task 0 takes positions 0-3, task 1 takes 4-6 and task 2 takes 7-9.
  const std::size_t first = i * base + std::min(i, longer);
  const std::size_t length = base + (i < longer ? 1 : 0);
  return {frames.begin() + static_cast<std::ptrdiff_t>(first),
          frames.begin() + static_cast<std::ptrdiff_t>(first + length)};
}

}  // namespace fxhost
