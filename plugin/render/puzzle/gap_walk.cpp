#include "render/puzzle/gap_walk.h"

Direction ReverseDirection(Direction d) {
  switch (d) {
    case kDirectionLeft:
      return kDirectionRight;
    case kDirectionUp:
      return kDirectionDown;
    case kDirectionRight:
      return kDirectionLeft;
    case kDirectionDown:
      break;
  }
  return kDirectionUp;
}

Direction DrawDirection(PuzzleRng& rng) {
  const double u = next_unit(rng);
  if (u < 0.25) return kDirectionLeft;
  if (u < 0.5) return kDirectionUp;
  if (u < 0.75) return kDirectionRight;
  return kDirectionDown;
}

int32_t NeighbourPosition(int32_t p, Direction d, int32_t rows, int32_t columns) {
  int32_t column = p % columns;
  int32_t row = p / columns;
  switch (d) {
    case kDirectionLeft:
      --column;
      break;
    case kDirectionUp:
      --row;
      break;
    case kDirectionRight:
      ++column;
      break;
    case kDirectionDown:
      ++row;
      break;
  }
  if (column < 0 || column >= columns || row < 0 || row >= rows) return -1;
  return row * columns + column;
}

namespace {

// next_unit's value is next_int x 2^-31 exactly, so comparing it with a quarter, a half and three
// quarters is comparing next_int with 2^29, 2^30 and 3 x 2^29: the draw's quarter is next_int's
// top two bits (of 31), and the direction that quarter plus one. The walk below draws this way,
// without the conversion to double.
static_assert(4.656612873077393e-10 == 1.0 / 2147483648.0, "next_unit scales by 2^-31 exactly");
static_assert(kDirectionLeft == 1 && kDirectionUp == 2 && kDirectionRight == 3 && kDirectionDown == 4,
              "directions in the order of the draw's quarters");

inline int32_t DrawQuarter(PuzzleRng& rng) {
  return next_int(rng) >> 29;
}

// The generator two draws ahead in one step: state * kTwoStepMultiplier + kTwoStepIncrement is the
// state after two draws (modulo 2^32).
constexpr uint32_t kTwoStepMultiplier = kPuzzleRngMultiplier * kPuzzleRngMultiplier;
constexpr uint32_t kTwoStepIncrement = kPuzzleRngMultiplier * kPuzzleRngIncrement + kPuzzleRngIncrement;

// The quarter of the first of the next draws that `open` (bit q set: quarter q may be taken)
// accepts, and the generator advanced past that draw, exactly as drawing one at a time until a
// draw is accepted. Two draws are made at once, independent of each other, and the first accepted
// one is picked without a branch; a branch is taken only when neither is accepted.
inline int32_t DrawOpenQuarter(PuzzleRng& rng, uint32_t open) {
  uint32_t state = rng.state;
  for (;;) {
    const uint32_t first = state * kPuzzleRngMultiplier + kPuzzleRngIncrement;
    const uint32_t second = state * kTwoStepMultiplier + kTwoStepIncrement;
    // A draw's quarter is bits 29 and 30 of its state (next_int clears bit 31).
    const uint32_t first_open = (open >> ((first >> 29) & 3u)) & 1u;
    const uint32_t second_open = (open >> ((second >> 29) & 3u)) & 1u;
    if ((first_open | second_open) != 0) {
      // All ones when the first draw is taken: a select without a branch (a branch here would be
      // mispredicted about as often as a draw is refused).
      const uint32_t first_taken = 0u - first_open;
      const uint32_t taken = (first & first_taken) | (second & ~first_taken);
      rng.state = taken;
      return static_cast<int32_t>((taken >> 29) & 3u);
    }
    state = second;
  }
}

}  // namespace

GapWalkResult WalkGap(const GapWalkSettings& settings, int32_t* current_order, int32_t* previous_order) {
  GapWalkResult result{settings.missing_tile_index, settings.missing_tile_index};
  // With a single tile (or none) the gap has no neighbour and a move would never be found.
  if (settings.rows < 1 || settings.columns < 1 || settings.rows * settings.columns < 2) return result;

  PuzzleRng rng = MakePuzzleRng(settings.seed);
  next_int(rng);  // the first draw is not used
  // Not a move: the direction the first move must not undo. Directions are counted from 0 here
  // (left, up, right, down), so the one that undoes quarter q is (q + 2) & 3.
  int32_t last_quarter = DrawQuarter(rng);
  // On a single row or column the way back is at times the only way.
  const bool return_allowed = settings.return_flag != 0 || settings.rows == 1 || settings.columns == 1;

  // The gap's cell as row and column: a move needs no division, and the directions open to the
  // next move are one mask of four bits, worked out without a branch. A quarter q steps the column
  // by -1 (left, 0) or +1 (right, 2) and the row by -1 (up, 1) or +1 (down, 3): the sign is bit 1
  // of q, the axis bit 0. The same positions as NeighbourPosition gives.
  const int32_t columns = settings.columns;
  const int32_t last_row = settings.rows - 1;
  const int32_t last_column = columns - 1;
  const uint32_t no_return = return_allowed ? 0u : 1u;
  const int32_t missing = settings.missing_tile_index;
  int32_t gap = missing;
  int32_t previous_gap = missing;
  int32_t row = gap / columns;
  int32_t column = gap % columns;
  int32_t sliding = missing;  // what the last move slid (none yet: the gap's own cell holds it)
  // Everything the loop reads is held in locals, the move count included: a store into the orders
  // could otherwise alias a field of the settings and make the compiler read it again every move.
  for (int32_t moves_left = settings.move_count; moves_left > 0; --moves_left) {
    // Only the two entries that the preceding move swapped differ; bring them up to date with the
    // values it stored (on the first move both positions are the missing tile's, which it holds).
    previous_order[gap] = missing;
    previous_order[previous_gap] = sliding;
    previous_gap = gap;

    const uint32_t closed = static_cast<uint32_t>(column == 0) | static_cast<uint32_t>(row == 0) << 1 |
                            static_cast<uint32_t>(column == last_column) << 2 |
                            static_cast<uint32_t>(row == last_row) << 3 |
                            no_return << ((static_cast<uint32_t>(last_quarter) + 2u) & 3u);
    // At least one direction is open: a grid of two tiles or more has a neighbour for every
    // cell, and one closed by the way back leaves another when return is not allowed (a grid of
    // one row or column always allows it).
    const int32_t q = DrawOpenQuarter(rng, ~closed & 15u);
    last_quarter = q;
    const int32_t step = (q & 2) - 1;
    const int32_t vertical = q & 1;
    row += step & -vertical;
    column += step & (vertical - 1);
    gap = row * columns + column;
    // The gap's old cell holds the missing tile; the tile next to it slides in.
    sliding = current_order[gap];
    current_order[previous_gap] = sliding;
    current_order[gap] = missing;
  }
  result.gap_position = gap;
  result.previous_gap_position = previous_gap;
  return result;
}
