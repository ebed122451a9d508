#include "render/puzzle/tile_grid.h"

#include "render/puzzle/truncate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
bool StreamsRects(const TileRect* grid) {
  return (reinterpret_cast<uintptr_t>(grid) & 15u) == 0;
}
// row[c] = {first[c].x, y, first[c].width, height} for every column, by non-temporal stores.
void StreamRow(const TileRect* first, int32_t y, int32_t height, TileRect* row, int32_t columns) {
  for (int32_t c = 0; c < columns; ++c) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(row + c),
                     _mm_setr_epi32(first[c].x, y, first[c].width, height));
  }
}
bool StreamsOrder(const int32_t* entry) {
  return (reinterpret_cast<uintptr_t>(entry) & 15u) == 0;
}
// order[p] = p from p = `from` (a 16-byte boundary) in fours; returns where it stopped.
int32_t StreamOrder(int32_t* order, int32_t from, int32_t tile_count) {
  int32_t p = from;
  __m128i next = _mm_setr_epi32(p, p + 1, p + 2, p + 3);
  const __m128i step = _mm_set1_epi32(4);
  for (; p <= tile_count - 4; p += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(order + p), next);
    next = _mm_add_epi32(next, step);
  }
  _mm_sfence();
  return p;
}
// Orders the streamed stores before whatever follows.
void StreamDone() {
  _mm_sfence();
}
#else
bool StreamsRects(const TileRect*) {
  return false;
}
void StreamRow(const TileRect*, int32_t, int32_t, TileRect*, int32_t) {}
void StreamDone() {}
bool StreamsOrder(const int32_t*) {
  return true;
}
int32_t StreamOrder(int32_t*, int32_t from, int32_t) {
  return from;
}
#endif

}  // namespace

int32_t ClampGridSize(int32_t width, int32_t height, int32_t& rows, int32_t& columns) {
  if (rows > height) rows = height;
  if (columns > width) columns = width;
  if (rows < 0) rows = 0;
  if (columns < 0) columns = 0;
  return rows * columns;
}

void BuildTileGrid(int32_t width, int32_t height, int32_t rows, int32_t columns, TileRect* grid) {
  if (rows <= 0 || columns <= 0) return;
  const double tile_width = static_cast<double>(width) / columns;
  const double tile_height = static_cast<double>(height) / rows;
  // A column's origin and width are the same in every row, a row's in every column: the columns
  // are worked out once, in the first row. Sizes run to the next tile's origin; the last column
  // and row take what is left.
  TileRect* first = grid;
  for (int32_t c = 0; c < columns; ++c) first[c].x = TruncateToInt32(tile_width * c);
  for (int32_t c = 0; c < columns; ++c) {
    first[c].width = (c == columns - 1) ? width - first[c].x : first[c + 1].x - first[c].x;
  }
  // A grid of a million tiles is tens of megabytes that the composition mostly does not read back:
  // rows after the first are written past the cache where the processor allows it (16-byte
  // non-temporal stores, each a whole rectangle), saving the read of every line before its write.
  const bool stream = StreamsRects(grid);
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = TruncateToInt32(tile_height * r);
    const int32_t next_y = (r == rows - 1) ? height : TruncateToInt32(tile_height * (r + 1));
    TileRect* row = grid + static_cast<intptr_t>(r) * columns;
    if (stream && r > 0) {
      StreamRow(first, y, next_y - y, row, columns);
    } else {
      for (int32_t c = 0; c < columns; ++c) row[c] = TileRect{first[c].x, y, first[c].width, next_y - y};
    }
  }
  if (stream) StreamDone();
}

void ResetTileOrder(int32_t* order, int32_t tile_count) {
  // Four entries a store, past the cache where the processor allows it: the plain loop's one
  // entry a store, each line read before it was written, was a seventh of a frame of one-pixel
  // tiles.
  int32_t p = 0;
  for (; p < tile_count && !StreamsOrder(order + p); ++p) order[p] = p;
  p = StreamOrder(order, p, tile_count);
  for (; p < tile_count; ++p) order[p] = p;
}

int32_t MissingTileIndex(double missing_tile, int32_t tile_count) {
  if (tile_count <= 0) return 0;
  const int32_t index = TruncateToInt32(missing_tile * (tile_count - 1));
  if (index < 0) return 0;
  if (index > tile_count - 1) return tile_count - 1;
  return index;
}

int32_t LayOutTiles(int32_t width, int32_t height, int32_t rows, int32_t columns, double missing_tile,
                    TileRect* grid, int32_t* current_order, int32_t* previous_order) {
  const int32_t tile_count = rows * columns;
  BuildTileGrid(width, height, rows, columns, grid);
  ResetTileOrder(current_order, tile_count);
  ResetTileOrder(previous_order, tile_count);
  return MissingTileIndex(missing_tile, tile_count);
}

void FoldNegativeTime(double& time, int32_t& seed) {
  if (0.0 > time) {
    // Negating INT32_MIN is undefined; the Seed slider never gets near it, but hold it anyway.
    seed = seed == INT32_MIN ? INT32_MAX : -seed;
    time = time * -1.0;
  }
}

MoveStep FrameMoveStep(double time, double time_ceil, double time_floor) {
  const int32_t ceil_moves = TruncateToInt32(time_ceil);
  const int32_t floor_moves = TruncateToInt32(time_floor);
  MoveStep step;
  step.move_count = (ceil_moves == floor_moves && ceil_moves < INT32_MAX) ? ceil_moves + 1 : ceil_moves;
  step.move_fraction = time - time_floor;
  return step;
}
