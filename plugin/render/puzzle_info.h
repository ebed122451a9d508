// The frame settings record: the parameter values of one frame, read by pre-render and carried by
// the host, in a handle, to the render of the same frame.
#pragma once

#include <stdint.h>

struct PuzzleInfo {
  double time;          // "Time", never negative (a negative Time is folded, see FoldNegativeTime)
  double missing_tile;  // "Missing Tile" as a fraction, 0.0 to 1.0
  int32_t rows;         // "Row"; the render clamps it to the layer height and writes it back
  int32_t columns;      // "Column"; likewise clamped to the layer width
  int32_t return_flag;  // "Return": 0 off, 1 on
  int32_t seed;         // "Seed"; negated when Time is negative
  int32_t position;     // "Position": 1 in front, 2 behind
  int32_t fit;          // "Fit": 0 off, 1 on
};
static_assert(sizeof(PuzzleInfo) == 40, "two doubles and six 32-bit integers");

// The block of the handle that pre-render hands the host as the frame's pre_render_data: the record,
// then the handle suite's unlock and dispose functions. The application owns the data from then on and gives
// it back through the delete function pre-render sets (DeleteFrameSettings), which receives nothing
// but the handle: the block tells it how. Without a delete function the application would release
// the handle with the C library's free, which is not how a host handle is given back.
struct FrameSettingsBlock {
  PuzzleInfo info;
  void (*unlock)(void** handle);
  void (*dispose)(void** handle);
};

// The pre-render data's delete function: gives back pre-render's lock and disposes of the handle,
// through the functions its block names. The block is still locked when it is called, so one
// dereference reaches it; the render's own lock goes with the handle.
void DeleteFrameSettings(void* pre_render_data);
