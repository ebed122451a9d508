// Prints the frei0r parameter values for settings given in the plug-in's own units, so nobody has
// to work out the linear maps by hand:
//   zelkra15puzzle_frei0r_values Time=2.5 Row=4 Column=5 Position=Behind "Gap Image=logo.png"
// prints the filter's settings for FFmpeg, melt and GStreamer, each on one line. A setting outside
// the plug-in's range is refused, so every value printed is in [0, 1].
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "module_params.h"

namespace {

// The shortest text that reads back as v.
std::string Number(double v) {
  char text[400];  // fixed notation: a tiny value has many digits
  const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "zelkra15puzzle_frei0r_values: %s\n", message.c_str());
  std::exit(2);
}

// fxhost's way of writing a number in a message.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// A setting's number, refused as fxhost refuses it when it is not one, not whole where the plug-in
// takes whole numbers, or outside the plug-in's valid range: every value printed is in [0, 1].
double ParseNumber(std::string_view name, std::string_view text, double low, double high, bool whole) {
  const std::string prefix = std::string(name) + ": ";
  std::string_view number = text;
  if (!whole && !number.empty() && number.back() == '%') number.remove_suffix(1);  // "37.5%"
  double v = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), v);
  if (number.empty() || result.ec != std::errc{} || result.ptr != number.data() + number.size() ||
      !std::isfinite(v)) {
    Fail(prefix + "\"" + std::string(text) + "\" is not a number");
  }
  if (whole && v != std::floor(v)) Fail(prefix + "\"" + std::string(text) + "\" is not a whole number");
  if (v < low || v > high) {
    Fail(prefix + Shown(v) + " is outside the valid range " + Shown(low) + " to " + Shown(high));
  }
  return v;
}

double ParseSwitch(std::string_view name, std::string_view text, std::string_view on, std::string_view off) {
  if (EqualNoCase(text, on) || text == "1") return 1.0;
  if (EqualNoCase(text, off) || text == "0") return 0.0;
  Fail("\"" + std::string(name) + "\": \"" + std::string(text) + "\" is neither " + std::string(on) +
       " nor " + std::string(off));
}

// One NAME=VALUE setting, in the plug-in's units, into the module's values.
void Apply(std::string_view setting, ModuleParamValues& values) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) Fail("\"" + std::string(setting) + "\" is not NAME=VALUE");
  const std::string_view name = setting.substr(0, equals);
  const std::string_view text = setting.substr(equals + 1);
  double* v = values.number;
  if (EqualNoCase(name, "Time")) {
    const double time = ParseNumber(name, text, -100000, 100000, false);
    v[kModuleTime] = ValueOfTime(time);
    v[kModuleNegativeTime] = time < 0 ? 1.0 : 0.0;
  } else if (EqualNoCase(name, "Missing Tile")) {
    v[kModuleMissingTile] = ValueOfMissingTile(ParseNumber(name, text, 0, 100, false));
  } else if (EqualNoCase(name, "Gap Image") || EqualNoCase(name, "Missing Tile Layer")) {
    values.gap_image = std::string(text);
  } else if (EqualNoCase(name, "Position") || EqualNoCase(name, "Gap Behind")) {
    v[kModuleGapBehind] = ParseSwitch(name, text, EqualNoCase(name, "Position") ? "Behind" : "on",
                                      EqualNoCase(name, "Position") ? "In front" : "off");
  } else if (EqualNoCase(name, "Fit")) {
    v[kModuleFit] = ParseSwitch(name, text, "on", "off");
  } else if (EqualNoCase(name, "Row")) {
    v[kModuleRow] = ValueOfRow(ParseNumber(name, text, 2, 5000, true));
  } else if (EqualNoCase(name, "Column")) {
    v[kModuleColumn] = ValueOfRow(ParseNumber(name, text, 2, 5000, true));
  } else if (EqualNoCase(name, "Return")) {
    v[kModuleReturn] = ParseSwitch(name, text, "on", "off");
  } else if (EqualNoCase(name, "Seed")) {
    v[kModuleSeed] = ValueOfSeed(ParseNumber(name, text, 0, 10000, true));
  } else if (EqualNoCase(name, "Steps Per Second")) {
    v[kModuleStepsPerSecond] = ValueOfStepsPerSecond(ParseNumber(name, text, 0, 100, false));
  } else {
    Fail("unknown setting \"" + std::string(name) +
         "\" (the settings are Time, Missing Tile, Gap Image, Position, Fit, Row, Column, Return, Seed, "
         "Steps Per Second)");
  }
}

// GStreamer's name of a parameter: lower case, words joined by '-'.
std::string PropertyName(const char* name) {
  std::string property;
  for (const char* c = name; *c != '\0'; ++c) {
    property += *c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return property;
}

// Single quotes for a shell, when the text needs them.
std::string ShellWord(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                              "_-.,/=:") == std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int main(int argc, char** argv) {
  ModuleParamValues values = DefaultModuleParamValues();
  std::string host;  // empty: all three, for people; otherwise one host's values, one per line, for scripts
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: zelkra15puzzle_frei0r_values [--for ffmpeg|melt|gstreamer] [NAME=VALUE]...\n"
          "Prints the frei0r module's parameter values for the plug-in's settings, in its units (Time,\n"
          "Missing Tile in percent, Gap Image, Position=Behind, Fit=on, Row, Column, Return=on, Seed,\n"
          "Steps Per Second), as FFmpeg's -vf, melt's -filter and GStreamer's element take them. With\n"
          "--for, only that host's values, one per line (FFmpeg: the filter's parameter list).\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--for") == 0 && i + 1 < argc) {
      host = argv[++i];
      if (host != "ffmpeg" && host != "melt" && host != "gstreamer") Fail("unknown host \"" + host + "\"");
      continue;
    }
    Apply(argv[i], values);
  }

  std::string ffmpeg;
  std::vector<std::string> melt, gst;
  for (int index = 0; index < kModuleParamCount; ++index) {
    const ModuleParamInfo& param = ModuleParamAt(index);
    const double v = values.number[index];
    std::string as_ffmpeg, as_melt, as_gst;
    switch (param.type) {
      case ModuleParamType::kString:
        as_ffmpeg = as_melt = as_gst = values.gap_image;
        break;
      case ModuleParamType::kBool:
        // FFmpeg's time is in milliseconds.
        as_ffmpeg = BoolValue(index == kModuleClockInMillis ? 1.0 : v) ? "y" : "n";
        as_melt = BoolValue(v) ? "1" : "0";
        as_gst = BoolValue(v) ? "true" : "false";
        break;
      case ModuleParamType::kDouble:
        as_ffmpeg = as_melt = as_gst = Number(v);
        break;
    }
    ffmpeg += (index == 0 ? "" : "|") + as_ffmpeg;
    if (param.type != ModuleParamType::kString || !values.gap_image.empty()) {
      melt.push_back(std::to_string(index) + "=" + as_melt);
      gst.push_back(PropertyName(param.name) + "=" + as_gst);
    }
  }
  if (host == "ffmpeg") {
    std::printf("%s\n", ffmpeg.c_str());
  } else if (!host.empty()) {
    for (const std::string& line : host == "melt" ? melt : gst) std::printf("%s\n", line.c_str());
  } else {
    std::string melt_words, gst_words;
    for (const std::string& word : melt) melt_words += " " + ShellWord(word);
    for (const std::string& word : gst) gst_words += " " + ShellWord(word);
    std::printf("ffmpeg:    -vf %s\n", ShellWord("frei0r=zelkra15puzzle:" + ffmpeg).c_str());
    std::printf("melt:      -filter frei0r.zelkra15puzzle%s\n", melt_words.c_str());
    std::printf("gstreamer: frei0r-filter-zelkra15puzzle%s\n", gst_words.c_str());
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
