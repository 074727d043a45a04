#include "runtime/registry.h"

#include <stdexcept>

namespace tb {

KindId Registry::kind(std::string_view name) {
    const KindId id = m_kind_names.intern(name);
    if (id == m_kinds.size()) m_kinds.push_back(ObjectKind{std::string(name)});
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
    auto id = m_kind_names.find(name);
    if (!id || !m_kinds[*id].behaviour) return std::nullopt;
    return id;
}

std::vector<std::string> Registry::undefined() const {
    std::vector<std::string> out;
    for (const auto& k : m_kinds)
        if (!k.behaviour) out.push_back(k.name);
    return out;
}

}  // namespace tb
