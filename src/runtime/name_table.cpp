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
    m_index.add(id, name, [this](std::uint16_t i) -> const std::string& { return m_names[i]; });
    return id;
}

void NameTable::shrink_to_fit() {
    m_names.shrink_to_fit();
    m_index.shrink_to_fit();
}

}  // namespace tb
