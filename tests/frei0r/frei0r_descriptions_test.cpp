// The editors' descriptions of the modules, read by the editors' own rules, against the module's
// reading of the values they store. Kdenlive passes a parameter's `default` to MLT as the stored
// value; it shows stored x `factor` (it has no offset) and truncates what it shows of a whole number.
// Every value goes through MLT as text with six significant digits (%g), the default included. So a
// default must be in stored units, a whole number k typed must come back as k on screen and in the
// module, and a typed Time must be the module's Time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "module_params.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

// One <parameter> of a Kdenlive description: its attributes and its <name>.
struct KdenliveParam {
  std::map<std::string, std::string> attributes;
  std::string title;
  double Number(const std::string& key) const { return std::stod(attributes.at(key)); }
};

// The parameters by their name attribute (the frei0r index).
std::map<int, KdenliveParam> KdenliveParams(const std::string& path) {
  const std::string text = ReadText(path);
  const std::regex parameter(R"re(<parameter ([^>]*)>\s*<name>([^<]*)</name>)re");
  const std::regex attribute(R"re((\w+)="([^"]*)")re");
  std::map<int, KdenliveParam> params;
  for (auto p = std::sregex_iterator(text.begin(), text.end(), parameter); p != std::sregex_iterator(); ++p) {
    KdenliveParam param;
    const std::string attributes = (*p)[1];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      param.attributes[(*a)[1]] = (*a)[2];
    }
    param.title = (*p)[2];
    params[std::stoi(param.attributes.at("name"))] = param;
  }
  return params;
}

ModuleParamValues With(int index, double v) {
  ModuleParamValues values = DefaultModuleParamValues();
  values.number[index] = v;
  return values;
}

// A value as MLT keeps it: text with six significant digits.
double ThroughMlt(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return std::strtod(text, nullptr);
}

// What Kdenlive shows of a stored value: stored x factor, truncated for a whole number.
double Shown(const KdenliveParam& param, double stored) {
  const double shown = ThroughMlt(stored) * param.Number("factor");
  return param.attributes.count("decimals") != 0 && param.attributes.at("decimals") == "0" ? std::trunc(shown)
                                                                                           : shown;
}

// The module's reading of a whole-number parameter.
int32_t ModuleWholeNumber(int index, double stored) {
  const PuzzleInfo info = FrameSettingsAt(With(index, stored), 0.0);
  return index == kModuleRow ? info.rows : index == kModuleColumn ? info.columns : info.seed;
}

class KdenliveDescription : public ::testing::TestWithParam<const char*> {};

TEST_P(KdenliveDescription, EveryParameterAsTheModuleReadsIt) {
  const std::map<int, KdenliveParam> params = KdenliveParams(GetParam());
  const bool mixer = std::string(GetParam()).find("_gap") != std::string::npos;
  ASSERT_EQ(params.size(), static_cast<std::size_t>(mixer ? kModuleParamCount - 1 : kModuleParamCount));
  EXPECT_EQ(params.count(kModuleGapImage), mixer ? 0u : 1u);
  for (const auto& [index, param] : params) {
    SCOPED_TRACE(param.title);
    ASSERT_LT(index, kModuleParamCount);
    const ModuleParamInfo& info = ModuleParamAt(index);
    EXPECT_EQ(param.title, info.name);
    EXPECT_EQ(param.attributes.count("offset"), 0u) << "Kdenlive ignores offset";
    if (info.type == ModuleParamType::kString) continue;
    // The default as stored, unchanged: the module's own default.
    EXPECT_EQ(std::stod(param.attributes.at("default")), info.default_value);
  }
}

// The plug-in's defaults on screen: what a user sees on applying the effect.
TEST_P(KdenliveDescription, ShowsThePluginsDefaults) {
  const std::map<int, KdenliveParam> params = KdenliveParams(GetParam());
  const std::pair<int, double> shown_defaults[] = {
      {kModuleTime, 0.0},   {kModuleMissingTile, 100.0}, {kModuleRow, 3.0},
      {kModuleColumn, 4.0}, {kModuleSeed, 0.0},          {kModuleStepsPerSecond, 0.0},
  };
  for (const auto& [index, shown] : shown_defaults) {
    const KdenliveParam& param = params.at(index);
    EXPECT_EQ(Shown(param, param.Number("default")), shown) << param.title;
  }
  const PuzzleInfo info = FrameSettingsAt(DefaultModuleParamValues(), 0.0);
  EXPECT_EQ(info.time, 0.0);
  EXPECT_EQ(info.rows, 3);
  EXPECT_EQ(info.columns, 4);
  EXPECT_EQ(info.missing_tile, 1.0);
}

// Every whole number of a control's range, typed: Kdenlive stores k / factor and the module reads
// k; Kdenlive shows it back as k far beyond the plug-in's slider ranges (Row and Column 2 ... 20,
// Seed 0 ... 100). No scale keeps every k up to 5000 exact through six digits and a truncation.
TEST_P(KdenliveDescription, WholeNumbersComeBackExactly) {
  const std::map<int, KdenliveParam> params = KdenliveParams(GetParam());
  const std::pair<int, double> shown_exactly_to[] = {
      {kModuleRow, 1000}, {kModuleColumn, 1000}, {kModuleSeed, 248}};
  for (const auto& [index, shown_limit] : shown_exactly_to) {
    const KdenliveParam& param = params.at(index);
    ASSERT_EQ(param.attributes.at("decimals"), "0") << param.title;
    for (double k = param.Number("min"); k <= param.Number("max"); ++k) {
      const double stored = k / param.Number("factor");
      ASSERT_GE(stored, 0.0);
      ASSERT_LE(stored, 1.0);
      if (k <= shown_limit) {
        ASSERT_EQ(Shown(param, stored), k) << param.title;
      }
      ASSERT_EQ(ModuleWholeNumber(index, ThroughMlt(stored)), k) << param.title;
    }
  }
}

// A typed Time is the module's Time, keyframes included (MLT interpolates the stored values), and
// Negative Time makes it negative: the walk of the negated Seed.
TEST_P(KdenliveDescription, TypedTimeIsTheModulesTime) {
  const std::map<int, KdenliveParam> params = KdenliveParams(GetParam());
  const KdenliveParam& time = params.at(kModuleTime);
  EXPECT_EQ(params.at(kModuleNegativeTime).attributes.at("type"), "bool");
  EXPECT_EQ(time.Number("min"), 0.0);
  EXPECT_EQ(time.Number("max"), 100000.0);
  // (Six significant digits: 99999.9 and 1234.56 are exact, 1234.567 is not.)
  for (const double typed : {0.0, 10.0, 2.5, 0.001, 1234.56, 99999.9, 100000.0}) {
    const double stored = ThroughMlt(typed / time.Number("factor"));
    EXPECT_EQ(FrameSettingsAt(With(kModuleTime, stored), 0.0).time, typed);
    ModuleParamValues negative = With(kModuleTime, stored);
    negative.number[kModuleNegativeTime] = 1.0;
    negative.number[kModuleSeed] = 7.0 / params.at(kModuleSeed).Number("factor");
    const PuzzleInfo info = FrameSettingsAt(negative, 0.0);
    EXPECT_EQ(info.time, typed);
    EXPECT_EQ(info.seed, typed > 0 ? -7 : 7);
  }
  // Keyframes 0 at frame 0 and 10 at frame 4: frames 1 to 3 are Time 2.5, 5 and 7.5.
  const double last = ThroughMlt(10.0 / time.Number("factor"));
  for (int frame = 0; frame <= 4; ++frame) {
    EXPECT_EQ(FrameSettingsAt(With(kModuleTime, last * frame / 4.0), 0.0).time, 2.5 * frame);
  }
}

INSTANTIATE_TEST_SUITE_P(Frei0r, KdenliveDescription,
                         ::testing::Values(ZELKRA_KDENLIVE_EFFECT, ZELKRA_KDENLIVE_TRANSITION));

// MLT's metadata (melt -query, Shotcut's fallback panel): each default is the module's.
TEST(MltDescription, DefaultsAreTheModules) {
  for (const char* path : {ZELKRA_MLT_FILTER, ZELKRA_MLT_TRANSITION}) {
    SCOPED_TRACE(path);
    const std::string text = ReadText(path);
    const std::regex entry(
        R"re(- identifier: "(\d+)"\n    title: ([^\n]*)\n(?:    [^\n]*\n)*?    default: ([^\n]*)\n)re");
    int seen = 0;
    for (auto e = std::sregex_iterator(text.begin(), text.end(), entry); e != std::sregex_iterator(); ++e) {
      const int index = std::stoi((*e)[1]);
      ASSERT_LT(index, kModuleParamCount);
      const ModuleParamInfo& info = ModuleParamAt(index);
      EXPECT_EQ((*e)[2], info.name);
      if (info.type != ModuleParamType::kString) {
        EXPECT_EQ(std::stod((*e)[3]), info.default_value) << info.name;
      }
      ++seen;
    }
    EXPECT_GE(seen, kModuleParamCount - 1);
  }
}

// Shotcut's panel converts with the module's scales.
TEST(ShotcutFilter, ConvertsWithTheModulesScales) {
  const std::string text = ReadText(ZELKRA_SHOTCUT_UI);
  const std::pair<const char*, double> scales[] = {
      {"timeScale", kTimeScale}, {"gridScale", kGridScale}, {"seedScale", kSeedScale}};
  for (const auto& [name, scale] : scales) {
    std::smatch found;
    const std::regex property(std::string("property double ") + name + ": ([0-9.]+)");
    ASSERT_TRUE(std::regex_search(text, found, property)) << name;
    EXPECT_EQ(std::stod(found[1]), scale) << name;
  }
}

}  // namespace
