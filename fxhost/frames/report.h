#pragma once
// The JSON report of a render (`--report FILE.json`) and the framecrc-style checksum listing.
//
// Shape:
// {
//   "fxhost_report": 1,
//   "run": {"plugin": "...", "command": ["fxhost", "render", ...], "depth": 8, "width": 1920,
//           "height": 1080, "fps": 24, "jobs": 2, "output": "out/frame_####.png"},
//   "frames": [
//     {"frame": 0, "succeeded": true, "result": 0, "message": "", "render_seconds": 0.0123,
//      "checksum": "0, 8, 1920x1080, 0x1c291ca3", "output": "out/frame_0000.png", "held": {}}
//   ],
//   "summary": {"frames": 24, "succeeded": 24, "failed": 0, "failed_frames": [],
//               "wall_seconds": 1.5, "render_seconds": 2.9, "frames_per_second": 16.0,
//               "held_at_end": {}}
// }

#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "fxhost/frames/frame_result.h"

namespace fxhost {

struct RunInfo {
  std::string plugin;
  std::vector<std::string> command;  // the program's arguments, as given
  int depth = 8;
  int width = 0;
  int height = 0;
  double fps = 24;
  int jobs = 1;
  std::string output;
};

nlohmann::json FrameResultJson(const FrameResult& frame);

// The whole report; `frames` in frame order, `held_at_end` what the host held after the last command.
nlohmann::json ReportJson(const RunInfo& run, std::span<const FrameResult> frames, double wall_seconds,
                          const HeldResources& held_at_end);

// Writes `report` to `path` atomically; throws std::runtime_error naming the file on failure.
void WriteReport(const std::filesystem::path& path, const nlohmann::json& report);

}  // namespace fxhost
