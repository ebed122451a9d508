#pragma once
// `--skip-existing`: a frame whose output file exists already is not rendered again, so that a run
// cut short (a farm task cancelled or out of time) can be run again and render only what is missing.
// Only image files qualify: a movie or null output is written whole by one run.

#include <cstddef>
#include <span>
#include <vector>

#include "fxhost/files/output_spec.h"
#include "fxhost/frames/frame_result.h"

namespace fxhost {

struct FramePlan {
  std::vector<std::size_t> skipped;    // indexes into the frames of those whose file is there, in order
  std::vector<std::size_t> to_render;  // indexes into the frames of those to render, in order
};

// Whether `path` holds a frame a resumed run keeps: a regular file, readable and not empty (an empty
// file is what a write cut short by a full disk leaves, and must be rendered again).
bool IsExistingFrame(const std::filesystem::path& path);

// The plan for `frames`: with `skip_existing`, the frames whose output file exists are skipped; every
// other frame is to render. Throws InputError when `skip_existing` is asked for an output that is not
// image files.
FramePlan PlanFrames(const OutputSpec& output, std::span<const int> frames, bool skip_existing);

// The result of a skipped frame: succeeded, skipped, its file named.
FrameResult SkippedFrame(const OutputSpec& output, int frame);

}  // namespace fxhost
