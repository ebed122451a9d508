#include "fxhost/cli/json_each_key_once.h"

#include <set>
#include <vector>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"

namespace fxhost {
namespace {

using nlohmann::json;

// One open object or array of the document being parsed.
struct Level {
  bool object = false;
  std::set<std::string> keys;  // an object's keys so far
  std::string key;             // an object's key being read
  std::size_t items = 0;       // an array's items so far
};

// Where the innermost open level is: "parameters[3].keyframes[0]"; "the document" at the top.
std::string Where(const std::vector<Level>& levels) {
  std::string where;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    if (levels[i].object)
      where += (where.empty() ? "" : ".") + levels[i].key;
    else
      where += "[" + std::to_string(levels[i].items) + "]";
  }
  return where.empty() ? "the document" : where;
}

}  // namespace

json ParseJsonEachKeyOnce(std::istream& in, const std::string& context) {
  std::vector<Level> levels;
  const auto item_done = [&] {
    if (!levels.empty() && !levels.back().object) ++levels.back().items;
  };
  const json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        levels.push_back(Level{event == json::parse_event_t::object_start, {}, {}, 0});
        break;
      case json::parse_event_t::key: {
        Level& level = levels.back();
        level.key = parsed.get<std::string>();
        if (!level.keys.insert(level.key).second)
          throw InputError(context + ": " + Quoted(level.key) + " is given twice in " + Where(levels));
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels.pop_back();
        item_done();
        break;
      case json::parse_event_t::value:
        item_done();
        break;
    }
    return true;
  };
  return json::parse(in, check);
}

}  // namespace fxhost
