// The modules' parameters as frei0r hosts see them, and how their values become the effect's
// settings. The order is permanent: FFmpeg passes values by position and MLT projects store
// indices. Every number is a plain multiple of v in [0, 1] (no offset), so keyframes interpolate
// linearly in every host and an editor that shows v x scale (Kdenlive) shows the plug-in's value.
// MLT writes a number with six significant digits (%g) and Kdenlive truncates what it shows of a
// whole number, so the whole numbers' scales keep k / scale short and k / scale x scale exactly k:
// 8000 for Row and Column (every k up to 1000 shows exactly; above, a few show k - 1) and 1000000 for
// Seed (every k up to 248). The module rounds, so it reads every k exactly. Values outside [0, 1]
// (FFmpeg and MLT pass anything) are held to each setting's range.
#pragma once

#include <stdint.h>

#include <string>

#include "render/puzzle_info.h"

enum ModuleParam : int {
  kModuleTime = 0,            // double: Time = 100000 v (negated with Negative Time)
  kModuleMissingTile = 1,     // double: 100 v percent
  kModuleGapImage = 2,        // string: a picture file for the gap (the filter's; the mixer ignores it)
  kModuleGapBehind = 3,       // bool: the gap picture behind the sliding tile
  kModuleFit = 4,             // bool: the gap picture stretched to the tile
  kModuleRow = 5,             // double: round(8000 v), 2 ... 5000
  kModuleColumn = 6,          // double: round(8000 v), 2 ... 5000
  kModuleReturn = 7,          // bool: a step may undo the step before it
  kModuleSeed = 8,            // double: round(1000000 v), 0 ... 10000
  kModuleStepsPerSecond = 9,  // double: 100 v steps of Time per second of host time
  kModuleClockInMillis = 10,  // bool: the host's time is in milliseconds (FFmpeg)
  kModuleNegativeTime = 11,   // bool: Time is negative (the walk of the negated Seed)
  kModuleParamCount = 12,
};

enum class ModuleParamType { kDouble, kBool, kString };

struct ModuleParamInfo {
  const char* name;
  ModuleParamType type;
  double default_value;  // numbers and bools (bools: 0 or 1); the string's default is ""
  const char* explanation;
};

// The table of parameters, indexed by ModuleParam.
const ModuleParamInfo& ModuleParamAt(int index);

// The values a host has set, as it set them (doubles for numbers and bools).
struct ModuleParamValues {
  double number[kModuleParamCount];  // the string's entry is unused
  std::string gap_image;
};

ModuleParamValues DefaultModuleParamValues();

// A frei0r bool is a double: on at 0.5 and above (NaN is off).
bool BoolValue(double v);

// The effect's settings for a frame at the host's time (seconds, or milliseconds with Clock In
// Milliseconds): Time moved on by Steps Per Second, held to -100000 ... 100000, snapped to a grid of
// 1e-6 and a negative Time folded into the Seed; Row and Column 2 ... 5000, Seed 0 ... 10000,
// Missing Tile 0 ... 100 % (as the plug-in's slider holds it: 16.16 fixed point). A NaN number takes
// the parameter's default; a host time that is not finite counts as 0.
PuzzleInfo FrameSettingsAt(const ModuleParamValues& values, double host_time);

// The scale of each number: v x scale is the setting (Kdenlive's factor).
constexpr double kTimeScale = 100000.0;
constexpr double kMissingTileScale = 100.0;
constexpr double kGridScale = 8000.0;  // Row and Column
constexpr double kSeedScale = 1000000.0;
constexpr double kStepsPerSecondScale = 100.0;

// The other way round, for people setting values: the v that gives each setting. Time and
// Missing Tile as numbers, Row, Column and Seed as whole numbers. A negative Time gives the v of
// its size; Negative Time carries the sign.
double ValueOfTime(double time);
double ValueOfMissingTile(double percent);
double ValueOfRow(double rows);  // also Column
double ValueOfSeed(double seed);
double ValueOfStepsPerSecond(double steps_per_second);
