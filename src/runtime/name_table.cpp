#include "runtime/name_table.h"

#include <limits>
#include <stdexcept>

namespace tb {

std::uint16_t NameTable::intern(std::string_view name) {
    if (auto found = find(name)) return *found;
    if (m_names.size() >= std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many names");
    const auto id = static_cast<std::uint16_t>(m_names.size());
    m_names.emplace_back(name);
    m_index.emplace(m_names.back(), id);
    return id;
}

std::optional<std::uint16_t> NameTable::find(std::string_view name) const {
    auto it = m_index.find(name);
    if (it == m_index.end()) return std::nullopt;
    return it->second;
}

}  // namespace tb
