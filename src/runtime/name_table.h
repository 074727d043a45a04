// A table of interned names: each distinct name gets the next small id. A name is kept once;
// it is found by halving the list of ids in the order of their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class NameTable {
  public:
    std::uint16_t intern(std::string_view name);
    std::optional<std::uint16_t> find(std::string_view name) const;
    const std::string& name(std::uint16_t id) const { return m_names.at(id); }
    std::size_t size() const { return m_names.size(); }
    const std::vector<std::string>& names() const { return m_names; }

  private:
    // Where `name` is, or would go, in m_by_name.
    std::vector<std::uint16_t>::const_iterator place_of(std::string_view name) const;

    std::vector<std::string> m_names;     // by id
    std::vector<std::uint16_t> m_by_name;  // the ids in the order of their names
};

}  // namespace tb
