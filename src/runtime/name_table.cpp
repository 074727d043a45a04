#include "runtime/name_table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tb {

std::vector<std::uint16_t>::const_iterator NameTable::place_of(std::string_view name) const {
    return std::lower_bound(m_by_name.begin(), m_by_name.end(), name,
                            [this](std::uint16_t id, std::string_view n) { return m_names[id] < n; });
}

std::uint16_t NameTable::intern(std::string_view name) {
    const auto place = place_of(name);
    if (place != m_by_name.end() && m_names[*place] == name) return *place;
    if (m_names.size() >= std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many names");
    const auto id = static_cast<std::uint16_t>(m_names.size());
    m_names.emplace_back(name);
    m_by_name.insert(place, id);
    return id;
}

std::optional<std::uint16_t> NameTable::find(std::string_view name) const {
    const auto place = place_of(name);
    if (place == m_by_name.end() || m_names[*place] != name) return std::nullopt;
    return *place;
}

}  // namespace tb
