#pragma once
// JSON read as a person wrote it. The parser's own rule for a key given twice in one object is that
// the last one wins, which drops the first without a word (a second "parameters" list in a --params
// file would replace the first); here a key given twice is bad input.

#include <istream>
#include <nlohmann/json.hpp>
#include <string>

namespace fxhost {

// The document in `in`. Throws InputError "CONTEXT: "KEY" is given twice in WHERE" for a repeated key,
// WHERE being "the document" for the top level or the path of the object, as `parameters[3]` or
// `parameters[3].keyframes[0]`; the parser's own errors (json::exception) pass through.
nlohmann::json ParseJsonEachKeyOnce(std::istream& in, const std::string& context);

}  // namespace fxhost
