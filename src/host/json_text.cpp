#include "host/json_text.h"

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

// A first reading that builds nothing: each event of the parser checked for a key twice and for
// nesting too deep. (A parser's callback would do it while the document is built, but it looks
// through the whole of an object each time one of its objects ends: an object of many objects
// would take a time that grows as their square.)
class Checker final : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& key) override {
        Level& level = m_levels.back();
        if (!level.keys.insert(key).second) {
            m_levels.pop_back();  // the path names the object that has the key twice
            throw JsonTextError("\"" + key + "\" is given twice", path_of(m_levels));
        }
        level.key = key;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        throw JsonTextError(error.what());
    }

  private:
    bool value() {
        if (!m_levels.empty() && m_levels.back().array) ++m_levels.back().place;
        return true;
    }
    bool open(bool array) {
        if (m_levels.size() >= kMaxJsonDepth)
            throw JsonTextError("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
        m_levels.emplace_back().array = array;
        return true;
    }
    bool close() {
        m_levels.pop_back();
        return value();
    }

    std::vector<Level> m_levels;
};

template <class Json>
Json parse_strictly(std::string_view text) {
    Checker checker;
    nlohmann::json::sax_parse(text, &checker);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a number too big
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
