// The values tool run as a user runs it: settings in the plug-in's units become values in [0, 1],
// and a setting the plug-in would refuse is refused with fxhost's message, never printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"

namespace {

struct ToolRun {
  int status;
  std::string output;
};

ToolRun Values(std::vector<std::string> args) {
  const fxhost::testing::TempFolder folder("frei0r-values");
  fxhost::testing::ChildProcess tool(ZELKRA_FREI0R_VALUES_PATH, std::move(args), folder / "output.txt");
  EXPECT_TRUE(tool.started());
  const int status = tool.Wait();
  return {status, tool.Output()};
}

TEST(Frei0rValues, RefusesWhatThePluginRefuses) {
  const struct {
    const char* setting;
    const char* message;
  } cases[] = {
      {"Time=100001", "Time: 100001 is outside the valid range -100000 to 100000"},
      {"Time=-100000.5", "Time: -100000.5 is outside the valid range -100000 to 100000"},
      {"Row=1", "Row: 1 is outside the valid range 2 to 5000"},
      {"Row=5001", "Row: 5001 is outside the valid range 2 to 5000"},
      {"Column=0", "Column: 0 is outside the valid range 2 to 5000"},
      {"Row=2.5", "Row: \"2.5\" is not a whole number"},
      {"Seed=-1", "Seed: -1 is outside the valid range 0 to 10000"},
      {"Seed=10001", "Seed: 10001 is outside the valid range 0 to 10000"},
      {"Missing Tile=150", "Missing Tile: 150 is outside the valid range 0 to 100"},
      {"Steps Per Second=-1", "Steps Per Second: -1 is outside the valid range 0 to 100"},
      {"Time=nan", "Time: \"nan\" is not a number"},
      {"Time=", "Time: \"\" is not a number"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Values({"--for", "melt", c.setting});
    EXPECT_EQ(run.status, 2) << c.setting;
    EXPECT_EQ(run.output, std::string("zelkra15puzzle_frei0r_values: ") + c.message + "\n") << c.setting;
  }
}

// The ends of every range and a negative Time, one value per line as scripts read them.
TEST(Frei0rValues, PrintsValuesInsideZeroToOne) {
  const ToolRun run = Values({"--for", "melt", "Time=-100000", "Row=5000", "Column=2", "Seed=10000",
                              "Missing Tile=37.5%", "Steps Per Second=100"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "0=1\n1=0.375\n3=0\n4=0\n5=0.625\n6=0.00025\n7=0\n8=0.01\n9=1\n10=0\n11=1\n");
}

}  // namespace
