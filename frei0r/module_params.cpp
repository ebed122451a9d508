/*
 * Turns the values a frei0r host sets (plain multiples of v) into the puzzle's settings for one
 * frame. kParams is the single table of names, types, defaults and help texts, indexed by the
 * ModuleParam enumerators. FrameSettingsAt reads the stored values on every frame: it holds each
 * one to its range, replaces NaN with the default, and moves Time on by the host's clock. The
 * ValueOf functions run the scales backwards, giving the v that yields a chosen setting.
 */
#include "module_params.h"

#include <cmath>

#include "render/puzzle/tile_grid.h"

namespace {

constexpr double kTimeRange = 100000.0;  // the plug-in's Time: -100000 ... 100000
constexpr double kGridMax = 5000.0;      // Row and Column: 2 ... 5000
constexpr double kSeedMax = 10000.0;
// Snapping removes floating-point noise from the host's clock, e.g. 2.5000000003 becomes 2.5, so
// equal moments give the same frame.
constexpr double kTimeGrid = 1e6;  // Time is snapped to multiples of 1 / kTimeGrid

// The entries must stay in the order of the ModuleParam enumerators. The Row default 3 / 8000 =
// 0.000375 rounds back to exactly 3 rows, and the Column default rounds back to 4 columns.
constexpr ModuleParamInfo kParams[kModuleParamCount] = {
    {"Time", ModuleParamType::kDouble, 0.0,
     "Time = 100000v (negative with Negative Time): the step of the walk and its fraction"},
    {"Missing Tile", ModuleParamType::kDouble, 1.0,
     "Missing Tile = 100v percent along the grid in reading order"},
    {"Gap Image", ModuleParamType::kString, 0.0, "A PNG or JPEG picture shown in the gap (filter only)"},
    {"Gap Behind", ModuleParamType::kBool, 0.0,
     "The gap picture behind the sliding tile instead of in front"},
    {"Fit", ModuleParamType::kBool, 0.0,
     "Stretch the gap picture to the tile instead of keeping its proportions"},
    {"Row", ModuleParamType::kDouble, 3.0 / kGridScale, "Rows = round(8000v), 2 ... 5000"},
    {"Column", ModuleParamType::kDouble, 4.0 / kGridScale, "Columns = round(8000v), 2 ... 5000"},
    {"Return", ModuleParamType::kBool, 0.0, "A step may undo the step before it"},
    {"Seed", ModuleParamType::kDouble, 0.0, "Seed = round(1000000v), 0 ... 10000: chooses the random walk"},
    {"Steps Per Second", ModuleParamType::kDouble, 0.0,
     "100v steps of Time per second of the host's time: the puzzle plays by itself"},
    {"Clock In Milliseconds", ModuleParamType::kBool, 0.0, "The host's time is in milliseconds (FFmpeg)"},
    {"Negative Time", ModuleParamType::kBool, 0.0, "Time is negative: the walk of the negated Seed"},
};

// v, or the default when v is NaN.
double NumberOr(double v, double fallback) {
  return std::isnan(v) ? fallback : v;
}

double Clamp(double v, double low, double high) {
  return v < low ? low : (v > high ? high : v);
}

// round(scale x v) held to [low, high]; NaN takes the default.
int32_t WholeNumber(double v, int param, double scale, double low, double high) {
  // Example for Row: v = 0.000375 gives round(3) = 3; v = 1 gives 8000, held to 5000; v = 0 gives
  // 0, raised to 2.
  const double value = NumberOr(v, kParams[param].default_value);
  return static_cast<int32_t>(Clamp(std::round(scale * value), low, high));
}

}  // namespace

// No bounds check. The callers in this document (f0r_get_param_info, SetParam, GetParam) check
// index first.
const ModuleParamInfo& ModuleParamAt(int index) {
  return kParams[index];
}

ModuleParamValues DefaultModuleParamValues() {
  // Value-initialisation zeroes every number before the loop sets the defaults, and gap_image
  // starts empty.
  ModuleParamValues values{};
  for (int i = 0; i < kModuleParamCount; ++i) values.number[i] = kParams[i].default_value;
  return values;
}

// NaN compares false, so a NaN bool reads as off.
bool BoolValue(double v) {
  return v >= 0.5;
}

PuzzleInfo FrameSettingsAt(const ModuleParamValues& values, double host_time) {
  const double* v = values.number;
  double seconds = std::isfinite(host_time) ? host_time : 0.0;
  if (BoolValue(v[kModuleClockInMillis])) seconds /= 1000.0;
  const double steps_per_second = kStepsPerSecondScale * NumberOr(v[kModuleStepsPerSecond], 0.0);
  // The size of Time is held to 0 ... 100000 before its sign is applied, so a negative v gives 0
  // rather than a negative Time.
  const double size = Clamp(kTimeScale * NumberOr(v[kModuleTime], 0.0), 0.0, kTimeRange);
  const double start = BoolValue(v[kModuleNegativeTime]) ? -size : size;
  // Example: Time v = 0.0001 gives 10 steps, and Steps Per Second v = 0.02 gives 2 steps per
  // second. A host time of 3000 ms with Clock In Milliseconds becomes 3 s, so time = 10 + 2 x 3 =
  // 16.
  double time = start + steps_per_second * seconds;
  // The host time is finite by this point, so NaN arises only from an infinite Steps Per Second at
  // a host time of exactly 0.
  if (std::isnan(time)) time = start;  // 0 x infinity
  time = std::round(Clamp(time, -kTimeRange, kTimeRange) * kTimeGrid) / kTimeGrid;

  PuzzleInfo info{};
  info.time = time;
  info.seed = WholeNumber(v[kModuleSeed], kModuleSeed, kSeedScale, 0.0, kSeedMax);
  FoldNegativeTime(info.time, info.seed);
  // As the plug-in's percent slider holds it: 16.16 fixed point, then a fraction.
  const double percent = Clamp(kMissingTileScale * NumberOr(v[kModuleMissingTile], 1.0), 0.0, 100.0);
  // Example: 50 % gives lround(3276800) / 65536 = 50, so 0.5. An input of 33.333333 gives 2184533
  // / 65536 = 33.33333206..., so about 0.3333333.
  info.missing_tile = static_cast<double>(std::lround(percent * 65536.0)) / 65536.0 * 0.01;
  info.rows = WholeNumber(v[kModuleRow], kModuleRow, kGridScale, 2.0, kGridMax);
  info.columns = WholeNumber(v[kModuleColumn], kModuleColumn, kGridScale, 2.0, kGridMax);
  info.return_flag = BoolValue(v[kModuleReturn]) ? 1 : 0;
  // 2 puts the gap picture behind the sliding tile, 1 puts it in front.
  info.position = BoolValue(v[kModuleGapBehind]) ? 2 : 1;
  info.fit = BoolValue(v[kModuleFit]) ? 1 : 0;
  return info;
}

// Drops the sign: -250 and 250 both give 0.0025, and Negative Time carries the sign.
double ValueOfTime(double time) {
  return std::fabs(time) / kTimeScale;
}
double ValueOfMissingTile(double percent) {
  return percent / kMissingTileScale;
}
// Example: 3 rows give 0.000375, which FrameSettingsAt rounds back to 3.
double ValueOfRow(double rows) {
  return rows / kGridScale;
}
// Example: Seed 7 gives 0.000007.
double ValueOfSeed(double seed) {
  return seed / kSeedScale;
}
double ValueOfStepsPerSecond(double steps_per_second) {
  return steps_per_second / kStepsPerSecondScale;
}
