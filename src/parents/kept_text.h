// The JSON of the kept texts: read strictly (a key twice in one object is damage, as in the
// content) and written so that the reader takes it back: indented while that stays within
// kLargestKept, else compact.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tb::parents {

// The text as JSON, or nothing when it is not JSON, gives a key twice or nests too deep.
std::optional<nlohmann::json> kept_json(std::string_view text);
// The text of `doc`, indented by `indent` where that fits kLargestKept, else compact; "" when
// even that is too large.
std::string kept_dump(const nlohmann::json& doc, int indent);

}  // namespace tb::parents
