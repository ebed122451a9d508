#include "fxhost/files/existing_outputs.h"

#include <fstream>
#include <system_error>

#include "fxhost/core/input_error.h"

namespace fxhost {

bool IsExistingFrame(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error)
    return false;
  return std::ifstream(path, std::ios::binary).is_open();
}

FramePlan PlanFrames(const OutputSpec& output, std::span<const int> frames, bool skip_existing) {
  if (skip_existing && output.kind != OutputKind::kImages)
    throw InputError("--skip-existing needs image files as the output (a movie or null is written whole)");
  FramePlan plan;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool there = skip_existing && IsExistingFrame(OutputPathFor(output, frames[i]));
    (there ? plan.skipped : plan.to_render).push_back(i);
  }
  return plan;
}

FrameResult SkippedFrame(const OutputSpec& output, int frame) {
  FrameResult result;
  result.frame = frame;
  result.succeeded = true;
  result.skipped = true;
  result.output = OutputPathFor(output, frame).string();
  return result;
}

}  // namespace fxhost
