// JSON text read strictly, for the content and the Ad events of a script: a key given twice in
// one object is refused (a JSON parser would keep one of them in silence), and so is nesting
// deeper than a limit, before any of it is built, so that nothing that walks the document later
// (copies, dump()) can run out of stack.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tb {

inline constexpr std::size_t kMaxJsonDepth = 64;

class JsonTextError : public std::runtime_error {
  public:
    // A fault of the text as a whole: bad syntax, nesting too deep.
    explicit JsonTextError(const std::string& what) : std::runtime_error(what) {}
    // A key given twice; `path` names the object that has it, as object keys and array places
    // (from 0) from the top.
    JsonTextError(const std::string& what, std::vector<std::string> path)
        : std::runtime_error(what), m_duplicate_key(true), m_path(std::move(path)) {}

    bool duplicate_key() const { return m_duplicate_key; }
    const std::vector<std::string>& path() const { return m_path; }

  private:
    bool m_duplicate_key = false;
    std::vector<std::string> m_path;
};

// Parses the text. Throws JsonTextError: "nested more than 64 deep", "\"key\" is given twice",
// or the parser's own message for bad syntax (its path then empty).
nlohmann::json parse_json_strictly(std::string_view text);
nlohmann::ordered_json parse_ordered_json_strictly(std::string_view text);

}  // namespace tb
