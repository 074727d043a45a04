#include "parents/kept_text.h"

#include "host/json_text.h"
#include "parents/kept.h"

namespace tb::parents {

std::optional<nlohmann::json> kept_json(std::string_view text) {
    try {
        return parse_json_strictly(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string kept_dump(const nlohmann::json& doc, int indent) {
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    std::string text = doc.dump(indent, ' ', false, kReplace) + "\n";
    if (text.size() <= kLargestKept) return text;
    text = doc.dump(-1, ' ', false, kReplace) + "\n";
    return text.size() <= kLargestKept ? text : std::string();
}

}  // namespace tb::parents
