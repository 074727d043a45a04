// A table of interned names: each distinct name gets the next small id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tb {

// A hash of strings that finds a std::string key from a std::string_view without making a
// std::string of it (for unordered maps with std::equal_to<>).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

class NameTable {
  public:
    std::uint16_t intern(std::string_view name);
    std::optional<std::uint16_t> find(std::string_view name) const;
    const std::string& name(std::uint16_t id) const { return m_names.at(id); }
    std::size_t size() const { return m_names.size(); }
    const std::vector<std::string>& names() const { return m_names; }

  private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::uint16_t, NameHash, std::equal_to<>> m_index;
};

}  // namespace tb
