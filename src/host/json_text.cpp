#include "content/json_text.h"

#include <unordered_set>

namespace tb {
namespace {

// Where the parser is: one level per object or array open around it.
struct Level {
    bool array = false;
    std::size_t place = 0;  // an array's element being read
    std::string key;        // an object's value being read
    std::unordered_set<std::string> keys;
};

std::vector<std::string> path_of(const std::vector<Level>& levels) {
    std::vector<std::string> path;
    for (const Level& l : levels) path.push_back(l.array ? std::to_string(l.place) : l.key);
    return path;
}

template <class Json>
Json parse_strictly(std::string_view text) {
    using Event = typename Json::parse_event_t;
    std::vector<Level> levels;
    auto done_with_value = [&] {
        if (!levels.empty() && levels.back().array) ++levels.back().place;
    };
    auto watch = [&](int, Event event, Json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (levels.size() >= kMaxJsonDepth)
                    throw JsonTextError("nested more than " + std::to_string(kMaxJsonDepth) +
                                        " deep");
                levels.emplace_back().array = event == Event::array_start;
                break;
            case Event::key: {
                Level& level = levels.back();
                std::string key = parsed.template get<std::string>();
                if (!level.keys.insert(key).second) {
                    levels.pop_back();  // the path names the object that has the key twice
                    throw JsonTextError("\"" + key + "\" is given twice", path_of(levels));
                }
                level.key = std::move(key);
                break;
            }
            case Event::object_end:
            case Event::array_end:
                levels.pop_back();
                done_with_value();
                break;
            case Event::value:
                done_with_value();
                break;
        }
        return true;
    };
    try {
        return Json::parse(text, watch);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number too big
        throw JsonTextError(e.what());
    }
}

}  // namespace

nlohmann::json parse_json_strictly(std::string_view text) {
    return parse_strictly<nlohmann::json>(text);
}

nlohmann::ordered_json parse_ordered_json_strictly(std::string_view text) {
    return parse_strictly<nlohmann::ordered_json>(text);
}

}  // namespace tb
