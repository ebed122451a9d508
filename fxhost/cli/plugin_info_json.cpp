/*
 * Turns a plug-in's description and its current settings into a JSON document or an aligned text
 * table, and reads that JSON back as settings. InfoJson and InfoTable both walk plugin.params in
 * order, find each parameter's setting by index and format it according to its ParamType.
 * ReadParamsFile accepts only a regular file, parses it so that a repeated key fails, and turns
 * the JSON library's errors into InputErrors. It then hands the document to SettingsFromJson with
 * the file's folder as base. SettingsFromJson checks each entry's keys, resolves the entry to one
 * parameter by name and/or index, and turns each JSON scalar into the text --set takes, so both
 * paths share one value parser.
 */
#include "fxhost/cli/plugin_info_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "fxhost/cli/closest_names.h"
#include "fxhost/cli/json_each_key_once.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"

namespace fxhost {
namespace {

using nlohmann::json;

// Fixed and float sliders count as sliders here, so they too get ranges, precision and percent in
// both outputs.
bool IsSlider(ParamType type) {
  return type == ParamType::kSlider || type == ParamType::kFixedSlider || type == ParamType::kFloatSlider;
}

// A displayed value as JSON: booleans for checkboxes, whole numbers for sliders and popups.
json ValueJson(ParamType type, double value) {
  // Any non-zero value is true, so 0.5 on a checkbox writes true.
  if (type == ParamType::kCheckbox) return value != 0;
  // Plain sliders and popups are truncated toward zero (2.7 writes 2); float and fixed sliders
  // keep the double.
  if (type == ParamType::kSlider || type == ParamType::kPopup) return static_cast<long long>(value);
  return value;
}

// A linear search where the first setting with the index wins; nullptr means the parameter has no
// setting, and callers then show its default.
const ParamSetting* FindSetting(std::span<const ParamSetting> settings, int index) {
  const auto found = std::find_if(settings.begin(), settings.end(),
                                  [index](const ParamSetting& s) { return s.index == index; });
  return found == settings.end() ? nullptr : &*found;
}

// A layer as info --json writes it: a file, sequence or movie by its absolute path (with its frame
// offset), so that the document loads with --params from whatever folder it is saved in.
std::string LayerJsonText(const LayerSource& layer) {
  // No layer and a test card have no file path to resolve, so they keep the text LayerSourceText
  // gives them.
  if (layer.kind == LayerSource::Kind::kNone || layer.kind == LayerSource::Kind::kTestCard)
    return LayerSourceText(layer);
  // Resolved against the current folder: "clips/a.mov" run from /work becomes "/work/clips/a.mov",
  // and lexically_normal drops "." and ".." parts without touching the disk.
  std::string text = std::filesystem::absolute(layer.path).lexically_normal().string();
  // An offset of 5 appends "@+5" and -3 appends "@-3"; zero appends nothing.
  if (layer.offset != 0) text += (layer.offset > 0 ? "@+" : "@-") + std::to_string(std::abs(layer.offset));
  return text;
}

// Fields that belong to one type are written only for that type, so a popup entry has "choices"
// but no "valid_min".
json ParamJson(const ParamInfo& p, const ParamSetting* setting) {
  json entry = {{"index", p.index}, {"name", p.name}, {"type", ParamTypeName(p.type)}, {"hidden", p.hidden}};
  if (IsSlider(p.type)) {
    entry["valid_min"] = p.valid_min;
    entry["valid_max"] = p.valid_max;
    entry["slider_min"] = p.slider_min;
    entry["slider_max"] = p.slider_max;
    entry["precision"] = p.precision;
    entry["percent"] = p.percent;
  } else if (p.type == ParamType::kPopup) {
    entry["choices"] = p.choices;
  } else if (p.type == ParamType::kCheckbox) {
    entry["label"] = p.checkbox_label;
  }
  // Layers have no numeric default: "default" is always null, and "value" is null when there is no
  // setting or its text is empty.
  if (p.type == ParamType::kLayer) {
    entry["default"] = nullptr;
    const std::string text = setting ? LayerJsonText(setting->layer) : "";
    entry["value"] = text.empty() ? json(nullptr) : json(text);
    return entry;
  }
  entry["default"] = ValueJson(p.type, p.default_value);
  // An animated setting writes "keyframes" instead of "value", so each entry carries one or the
  // other, matching what EntrySetting reads back.
  if (setting && setting->animated) {
    json keys = json::array();
    for (const Keyframe& k : setting->keys)
      keys.push_back({{"frame", k.frame}, {"value", ValueJson(p.type, k.value)}});
    entry["keyframes"] = keys;
  } else {
    // An unanimated setting keeps its one value as its first key; with no setting or no keys the
    // default is written.
    entry["value"] =
        ValueJson(p.type, setting && !setting->keys.empty() ? setting->keys.front().value : p.default_value);
  }
  return entry;
}

// Empty for non-sliders so that the table's range columns stay blank; min 0, max 100 with percent
// gives "0 to 100 %".
std::string Range(const ParamInfo& p, double min, double max) {
  if (!IsSlider(p.type)) return "";
  return FormatNumber(min) + " to " + FormatNumber(max) + (p.percent ? " %" : "");
}

// A displayed value of a parameter other than a layer as the table shows it: "on", "2 \"Behind\"", "50 %".
std::string ValueText(const ParamInfo& p, double value) {
  // Popup values count from 1: value 2 with choices {"In front", "Behind"} shows as 2 "Behind"; a
  // number outside the choices shows without a name.
  switch (p.type) {
    case ParamType::kCheckbox:
      return value != 0 ? "on" : "off";
    case ParamType::kPopup: {
      const auto i = static_cast<std::size_t>(value);
      return FormatNumber(value) + (i >= 1 && i <= p.choices.size() ? " \"" + p.choices[i - 1] + "\"" : "");
    }
    default:
      return FormatNumber(value) + (p.percent ? " %" : "");
  }
}

std::string DefaultText(const ParamInfo& p) {
  return p.type == ParamType::kLayer ? std::string(kNoLayer) : ValueText(p, p.default_value);
}

// The value the settings give (the default without one), keyframes as --set takes them: "0@0,10@95".
std::string CurrentText(const ParamInfo& p, const ParamSetting* setting) {
  // No setting means the default is shown.
  if (!setting) return DefaultText(p);
  if (p.type == ParamType::kLayer) {
    const std::string text = LayerSourceText(setting->layer);
    return text.empty() ? std::string(kNoLayer) : text;
  }
  // An unanimated setting's value is its first key.
  if (!setting->animated) return ValueText(p, setting->keys.front().value);
  std::string keys;
  // Keys at frame 0 with value 0 and at frame 95 with value 10 give "0@0,10@95"; checkbox keys
  // read on/off.
  for (const Keyframe& k : setting->keys) {
    const std::string value =
        p.type == ParamType::kCheckbox ? (k.value != 0 ? "on" : "off") : FormatNumber(k.value);
    keys += (keys.empty() ? "" : ",") + value + "@" + std::to_string(k.frame);
  }
  return keys;
}

std::string NotesText(const ParamInfo& p) {
  // Every choice is listed and numbered from 1 to match ValueText; a checkbox note appears only
  // for a non-empty label, and a slider note only for a precision above zero.
  if (p.type == ParamType::kPopup) {
    std::string notes;
    for (std::size_t i = 0; i < p.choices.size(); ++i) {
      notes += (i ? ", " : "") + std::to_string(i + 1) + " \"" + p.choices[i] + "\"";
    }
    return notes;
  }
  if (p.type == ParamType::kCheckbox && !p.checkbox_label.empty())
    return "label \"" + p.checkbox_label + "\"";
  if (IsSlider(p.type) && p.precision > 0) return "precision " + std::to_string(p.precision);
  return "";
}

// A JSON scalar as the text --set would take for it.
std::string ScalarText(const json& value, const std::string& context) {
  // Strings pass through untouched, so --set syntax such as V@F keyframes or "testcard:WxH" works
  // inside the JSON.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "on" : "off";
  // %.17g gives enough digits to round-trip a double, so 0.1 becomes "0.10000000000000001" and
  // parses back to the same value.
  if (value.is_number()) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    return text;
  }
  // null becomes empty text, which is what the parsers receive for "no layer".
  if (value.is_null()) return "";
  // Only arrays and objects are left at this point.
  throw InputError(context + ": a value must be a number, true/false, a string or null");
}

// `value` as a whole number from `min` to `max`: a number outside that range is bad input, not a value
// wrapped into it. `what` names the field in messages.
long long WholeNumberIn(const json& value, long long min, long long max, const std::string& what) {
  // Built once for every range message, e.g. " (0 to 2147483647)".
  const std::string range = " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
  // A non-negative integer is stored as unsigned by the JSON library. Comparing it with max as
  // unsigned avoids turning a value above the long long range into a negative number.
  if (value.is_number_unsigned()) {
    const auto number = value.get<unsigned long long>();
    if (number > static_cast<unsigned long long>(max))
      throw InputError(what + " " + std::to_string(number) + " is out of range" + range);
    return static_cast<long long>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    if (number < min || number > max)
      throw InputError(what + " " + std::to_string(number) + " is out of range" + range);
    return number;
  }
  // 6.0 is accepted as 6, 6.5 is "not a whole number", and 1e30 is out of range; the range check
  // comes before the cast, so the cast never sees an unrepresentable value.
  if (value.is_number_float()) {
    // A whole number written as a float, as Python's json writes 1.0, is that number.
    const double number = value.get<double>();
    if (number != std::floor(number))
      throw InputError(what + " " + FormatNumber(number) + " is not a whole number");
    if (number < static_cast<double>(min) || number > static_cast<double>(max))
      throw InputError(what + " " + FormatNumber(number) + " is out of range" + range);
    return static_cast<long long>(number);
  }
  // Strings, booleans and null end here.
  throw InputError(what + " is not a whole number");
}

// The keys an entry may have: what info --json writes in one. A key of neither list is a typing
// mistake ("vaule", "keyframe") that would otherwise leave the parameter unset without a word.
const std::vector<std::string> kEntryKeys = {
    "index",     "name",    "type",    "hidden", "valid_min", "valid_max", "slider_min", "slider_max",
    "precision", "percent", "choices", "label",  "default",   "value",     "keyframes"};
const std::vector<std::string> kKeyframeKeys = {"frame", "value"};

// Throws InputError when `object` has a key not in `known`, naming it and the likely one.
void CheckKeys(const json& object, const std::vector<std::string>& known, const std::string& context) {
  // The JSON object keeps its keys sorted, so the first unknown key in alphabetical order is the
  // one named.
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::vector<std::string> quoted;
    // The suggestions are quoted like the key they are compared with, so both sides of DidYouMean
    // have the same form.
    for (const std::string& name : known) quoted.push_back(Quoted(name));
    throw InputError(context + ": unknown key " + Quoted(key) + DidYouMean(Quoted(key), quoted));
  }
}

// Turns one --params entry into a setting: find the parameter, then parse "keyframes" or else
// "value" through the same parsers --set uses.
ParamSetting EntrySetting(const json& entry, std::span<const ParamInfo> params, const std::string& context,
                          ImageSize card_size, const std::filesystem::path& base) {
  if (!entry.is_object()) throw InputError(context + ": not an object");
  CheckKeys(entry, kEntryKeys, context);
  const ParamInfo* param = nullptr;
  if (entry.contains("name")) {
    if (!entry["name"].is_string()) throw InputError(context + ": \"name\" is not a string");
    param = &FindParam(params, entry["name"].get<std::string>());
  }
  // The index is limited to 0 to INT_MAX, so the cast to int is exact.
  if (entry.contains("index")) {
    const auto index = static_cast<int>(
        WholeNumberIn(entry["index"], 0, std::numeric_limits<int>::max(), context + ": \"index\""));
    const auto found =
        std::find_if(params.begin(), params.end(), [index](const ParamInfo& p) { return p.index == index; });
    if (found == params.end())
      throw InputError(context + ": no parameter has index " + std::to_string(index));
    // When both "name" and "index" are given they must reach the same ParamInfo, which is compared
    // by address within params.
    if (param && param != &*found) {
      throw InputError(context + ": index " + std::to_string(index) + " is \"" + found->name + "\", not \"" +
                       param->name + "\"");
    }
    param = &*found;
  }
  if (!param) throw InputError(context + ": neither \"name\" nor \"index\"");

  // When "keyframes" is present it is used and any "value" in the same entry is ignored.
  if (entry.contains("keyframes")) {
    const json& list = entry["keyframes"];
    if (param->type == ParamType::kLayer)
      throw InputError(context + ": " + param->name + " takes no keyframes");
    if (!list.is_array() || list.empty()) throw InputError(context + ": \"keyframes\" is not a list of keys");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& key = list[i];
      // Only objects are checked for keys here; anything else falls to the general message below.
      if (key.is_object()) CheckKeys(key, kKeyframeKeys, context + " keyframes[" + std::to_string(i) + "]");
      // The value may be any JSON type at this point; ScalarText refuses arrays and objects.
      if (!key.is_object() || !key.contains("frame") || !key["frame"].is_number() || !key.contains("value")) {
        throw InputError(context + ": each key needs a whole-number \"frame\" and a \"value\"");
      }
      const auto frame =
          static_cast<int>(WholeNumberIn(key["frame"], std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max(), context + ": \"frame\""));
      // Each key goes through ScalarText and then ParseParamScalar, so true becomes "on" exactly
      // as --set would read it.
      keys.push_back({frame, ParseParamScalar(*param, ScalarText(key["value"], context))});
    }
    // true marks the setting as animated, which is what ParamJson tests before writing keyframes
    // back out.
    return MakeSetting(*param, std::move(keys), true, context + ": " + param->name);
  }
  // SettingsFromJson skips entries that have neither "value" nor "keyframes", so an entry reaching
  // this point has a "value".
  const json& value = entry["value"];
  // Numbers and booleans are refused for layers here, before ScalarText could turn them into file
  // names.
  if (param->type == ParamType::kLayer && !value.is_string() && !value.is_null()) {
    throw InputError(context + ": " + param->name + " takes a file name, \"testcard:WxH\" or null");
  }
  // base lets a relative layer path resolve in the params file's folder rather than the current
  // one.
  return ParseParamValue(*param, ScalarText(value, context), card_size, base);
}

}  // namespace

json InfoJson(const PluginDescription& plugin, std::span<const ParamSetting> settings) {
  json parameters = json::array();
  // Parameters are written in plugin.params order, each with the setting that has its index, if
  // any.
  for (const ParamInfo& p : plugin.params) parameters.push_back(ParamJson(p, FindSetting(settings, p.index)));
  return {{"plugin", plugin.plugin},
          {"about", plugin.about},
          {"descriptor", plugin.descriptor},
          {"parameters", parameters}};
}

std::string InfoTable(const PluginDescription& plugin, std::span<const ParamSetting> settings) {
  // One header row, then one row per parameter in plugin.params order.
  std::vector<std::vector<std::string>> rows{{"#", "Name", "Type", "Valid range", "Slider range", "Default",
                                              "Value", "Controls", "Choices / notes"}};
  for (const ParamInfo& p : plugin.params) {
    rows.push_back({std::to_string(p.index), p.name, std::string(ParamTypeName(p.type)),
                    Range(p, p.valid_min, p.valid_max), Range(p, p.slider_min, p.slider_max), DefaultText(p),
                    CurrentText(p, FindSetting(settings, p.index)), p.hidden ? "hidden" : "shown",
                    NotesText(p)});
  }
  // Each column is as wide as its longest cell, the header included.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::ostringstream out;
  out << "Plug-in: " << plugin.plugin << "\n\n" << plugin.about << "\n";
  if (!plugin.descriptor.empty()) {
    out << "\n";
    // Descriptor keys print in sorted order; strings print without quotes and other values as
    // compact JSON.
    for (const auto& [key, value] : plugin.descriptor.items()) {
      out << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
    }
  }
  out << "\nParameters:\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Two spaces separate columns and the last column is not padded: with width 2, cell "1" gets
      // 3 spaces.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Every table line is indented by two spaces under "Parameters:".
    out << "  " << line << "\n";
  }
  return out.str();
}

std::vector<ParamSetting> SettingsFromJson(const json& document, std::span<const ParamInfo> params,
                                           std::string_view source, ImageSize card_size,
                                           const std::filesystem::path& base) {
  // Every message about this document starts with this prefix, extended with " parameters[i]" for
  // one entry.
  const std::string context = "--params \"" + std::string(source) + "\"";
  if (!document.is_object() || !document.contains("parameters") || !document["parameters"].is_array()) {
    throw InputError(context +
                     ": expected an object with a \"parameters\" list (as fxhost info --json writes)");
  }
  std::vector<ParamSetting> settings;
  const json& list = document["parameters"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string where = context + " parameters[" + std::to_string(i) + "]";
    // An entry with neither "value" nor "keyframes" sets nothing, but its keys are still checked
    // so that a misspelt "vaule" is reported.
    if (entry.is_object() && !entry.contains("value") && !entry.contains("keyframes")) {
      CheckKeys(entry, kEntryKeys, where);
      continue;
    }
    try {
      // Each entry is merged in list order as soon as it is parsed.
      MergeSetting(settings, EntrySetting(entry, params, where, card_size, base));
    } catch (const InputError& e) {
      // Messages from the value parsers name the parameter but not the file.
      if (std::string_view(e.what()).starts_with(where)) throw;
      // An InputError that does not already start with the entry's location gets that location
      // prefixed.
      throw InputError(where + ": " + e.what());
    }
  }
  return settings;
}

std::vector<ParamSetting> ReadParamsFile(const std::filesystem::path& path, std::span<const ParamInfo> params,
                                         ImageSize card_size) {
  const std::string context = "--params \"" + path.string() + "\"";
  // Only a regular file: opening a FIFO or a device for reading could wait for ever.
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be examined reads as not existing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) throw InputError(context + ": does not exist");
  // Only a regular file passes this check; a directory, FIFO or device is refused here.
  if (!std::filesystem::is_regular_file(status)) throw InputError(context + ": is not a regular file");
  std::ifstream in(path);
  if (!in) throw InputError(context + ": cannot be read");
  json document;
  try {
    // ParseJsonEachKeyOnce refuses an object that repeats a key, which a plain parse would resolve
    // by keeping one copy.
    document = ParseJsonEachKeyOnce(in, context);
  } catch (const json::out_of_range& e) {
    // The parser's one range error: a number beyond a double ("number overflow parsing '1e400'").
    const std::string_view what = e.what();
    // Takes the text between the first and last single quote: "number overflow parsing '1e400'"
    // gives 1e400; without two quotes the whole message is used.
    const auto first = what.find('\'');
    const auto last = what.rfind('\'');
    const std::string number(first < last ? what.substr(first + 1, last - first - 1) : what);
    throw InputError(context + ": the number " + number + " is out of range");
  } catch (const json::exception& e) {
    const std::string_view what = e.what();
    // The library's messages begin with a bracketed id such as "[json.exception.parse_error.101]
    // "; only the text after it is kept.
    const auto detail = what.find("] ");
    throw InputError(context + ": not valid JSON: " +
                     std::string(detail == std::string_view::npos ? what : what.substr(detail + 2)));
  }
  // The file's folder becomes the base for relative layer paths, and its path names the document
  // in messages.
  return SettingsFromJson(document, params, path.string(), card_size, path.parent_path());
}

}  // namespace fxhost
