#include "runtime/registry.h"

#include <limits>
#include <stdexcept>

namespace tb {
namespace {

// The name of each kind, by id, for the index of the names.
auto names_of(const std::vector<ObjectKind>& kinds) {
    return [&kinds](std::uint16_t id) -> const std::string& { return kinds[id].name; };
}

}  // namespace

KindId Registry::kind(std::string_view name) {
    if (auto found = m_kind_index.find(name, names_of(m_kinds))) return *found;
    if (m_kinds.size() >= std::numeric_limits<KindId>::max())
        throw std::length_error("too many names");
    const auto id = static_cast<KindId>(m_kinds.size());
    m_kinds.push_back(ObjectKind{std::string(name)});
    m_kind_index.add(id, name, names_of(m_kinds));
    return id;
}

KindId Registry::define(std::string_view name, const Behaviour& behaviour, const void* row,
                        bool persistent) {
    const KindId id = kind(name);
    ObjectKind& k = m_kinds[id];
    if (k.behaviour) throw std::logic_error("object defined twice: " + std::string(name));
    k.behaviour = &behaviour;
    k.row = row;
    k.persistent = persistent;
    return id;
}

std::optional<KindId> Registry::find_kind(std::string_view name) const {
    auto id = m_kind_index.find(name, names_of(m_kinds));
    if (!id || !m_kinds[*id].behaviour) return std::nullopt;
    return id;
}

std::vector<std::string> Registry::undefined() const {
    std::vector<std::string> out;
    for (const auto& k : m_kinds)
        if (!k.behaviour) out.push_back(k.name);
    return out;
}

void Registry::shrink_to_fit() {
    m_kinds.shrink_to_fit();
    m_kind_index.shrink_to_fit();
    m_sounds.shrink_to_fit();
    m_rooms.shrink_to_fit();
    m_rows.shrink_to_fit();
}

}  // namespace tb
