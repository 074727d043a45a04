// A table of interned names: each distinct name gets the next small id. A name is kept once;
// it is found by halving the list of ids in the order of their names (a NameIndex).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Ids in the order of their names, so that a name is found by halving the list. The names
// are kept by the index's owner: `name_of(id)` gives the name of an id.
class NameIndex {
  public:
    template <class NameOf>
    std::optional<std::uint16_t> find(std::string_view name, NameOf name_of) const {
        const auto place = place_of(name, name_of);
        if (place == m_by_name.end() || name_of(*place) != name) return std::nullopt;
        return *place;
    }
    // Adds the id of a name the index does not hold yet.
    template <class NameOf>
    void add(std::uint16_t id, std::string_view name, NameOf name_of) {
        m_by_name.insert(place_of(name, name_of), id);
    }
    void shrink_to_fit() { m_by_name.shrink_to_fit(); }

  private:
    template <class NameOf>
    std::vector<std::uint16_t>::const_iterator place_of(std::string_view name,
                                                        NameOf name_of) const {
        return std::lower_bound(
            m_by_name.begin(), m_by_name.end(), name,
            [&](std::uint16_t id, std::string_view n) { return name_of(id) < n; });
    }

    std::vector<std::uint16_t> m_by_name;
};

class NameTable {
  public:
    std::uint16_t intern(std::string_view name);
    std::optional<std::uint16_t> find(std::string_view name) const {
        return m_index.find(name,
                            [this](std::uint16_t id) -> const std::string& { return m_names[id]; });
    }
    const std::string& name(std::uint16_t id) const { return m_names.at(id); }
    std::size_t size() const { return m_names.size(); }
    const std::vector<std::string>& names() const { return m_names; }
    // Gives back the room to grow, once every name is in.
    void shrink_to_fit();

  private:
    std::vector<std::string> m_names;  // by id
    NameIndex m_index;
};

}  // namespace tb
