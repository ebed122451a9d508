// fxhost as another host and through the classic render protocol: the same frames as After Effects'
// smart render, the host and protocol in the report, what the host cannot render refused in one line
// before any frame, and the controls as the host shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::TempFolder;

// A gap layer, keyed Time from negative to positive, frames at whole and fractional moves.
const std::vector<std::string> kAnimation{"--frames",        "0-5",   "--set",
                                          "Time=-2@0,3.5@5", "--set", "Missing Tile Layer=testcard:20x30",
                                          "--output",        "null"};

std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.end(), kAnimation.begin(), kAnimation.end());
  return args;
}

TEST(HostProtocolCli, ClassicAndPremiereRenderTheSmartFrames) {
  struct Case {
    std::vector<std::string> args;
    std::string host, protocol;
    double fps;
  };
  const Case cases[] = {
      {{"--depth", "8"}, "after-effects", "smart", 24},
      {{"--depth", "8", "--render-protocol", "classic"}, "after-effects", "classic", 24},
      {{"--depth", "16"}, "after-effects", "smart", 24},
      {{"--depth", "16", "--render-protocol", "classic"}, "after-effects", "classic", 24},
      // Premiere Pro: 8-bit without being told, NTSC time, no AEGP suite.
      {{"--host", "premiere"}, "premiere", "classic", 60000.0 / 1001.0},
      {{"--host", "premiere", "--render-protocol", "classic", "--depth", "8"},
       "premiere",
       "classic",
       60000.0 / 1001.0},
  };
  std::vector<std::string> smart_8, smart_16;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempFolder folder("protocols");
    const Outcome run = Render(folder, With(c.args));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const nlohmann::json report = ReadJson(folder / "report.json");
    EXPECT_EQ(report["run"]["host"], c.host);
    EXPECT_EQ(report["run"]["render_protocol"], c.protocol);
    EXPECT_DOUBLE_EQ(report["run"]["fps"].get<double>(), c.fps);
    EXPECT_EQ(report["summary"]["held_at_end"], nlohmann::json::object());
    const std::vector<std::string> lines = Checksums(folder);
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::string>& expected = report["run"]["depth"] == 16 ? smart_16 : smart_8;
    if (expected.empty()) {
      expected = lines;
    } else {
      EXPECT_EQ(lines, expected);
    }
  }
}

TEST(HostProtocolCli, WhatTheHostCannotRenderIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--host", "premiere", "--depth", "16"}, "--depth 16: --host premiere renders in 8-bit only"},
      {{"--host", "premiere", "--depth", "32"}, "--depth 32: --host premiere renders in 8-bit only"},
      {{"--host", "premiere", "--render-protocol", "smart"}, "--host premiere has no smart rendering"},
      {{"--render-protocol", "classic", "--depth", "32"}, "--depth 32: the classic render protocol"},
      {{"--host", "resolve"}, "--host"},
      {{"--render-protocol", "retro"}, "--render-protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder folder("refused");
    const Outcome run = Render(folder, With(c.args));
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_TRUE(folder.Files().empty());                           // no frame, no report
  }
}

// The controls as each host shows them: After Effects hides Position and Fit while no Missing Tile Layer
// is chosen; Premiere Pro serves no AEGP suite to hide them with, so they stay shown, and the updates
// of the controls (with a setting made as a user makes it) succeed there too.
TEST(HostProtocolCli, InfoShowsTheControlsAsEachHostDoes) {
  for (const auto& [host, hidden] : {std::pair{"after-effects", true}, std::pair{"premiere", false}}) {
    SCOPED_TRACE(host);
    const Outcome run = Fxhost({"info", "--json", "--host", host, "--set", "Row=5"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    int seen = 0;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    for (const auto& param : info["parameters"]) {
      if (param["name"] != "Position" && param["name"] != "Fit") continue;
      EXPECT_EQ(param["hidden"], hidden) << param["name"];
      ++seen;
    }
    EXPECT_EQ(seen, 2);
  }
}

}  // namespace
}  // namespace fxhost
