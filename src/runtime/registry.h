// The registry of every object the game defines, with the sounds and room names they use.
// Objects are declared by name (which gives their id) and defined with a behaviour and the
// row of its table that holds their parameters. The game's registry is built once.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/ids.h"
#include "runtime/name_table.h"
#include "runtime/object_kind.h"

namespace tb {

class Registry {
  public:
    // Declares an object (if new) and returns its id.
    KindId kind(std::string_view name);
    // Gives a declared or new object its behaviour and parameters. Defining a name twice throws.
    KindId define(std::string_view name, const Behaviour& behaviour, const void* row = nullptr,
                  bool persistent = false);
    SoundId sound(std::string_view name) { return m_sounds.intern(name); }
    RoomRef room(std::string_view name) { return m_rooms.intern(name); }

    // Keeps a table row alive as long as the registry and returns a stable pointer to it.
    template <class T>
    const T* keep(T row) {
        auto owned = std::make_unique<const T>(std::move(row));
        m_rows.emplace_back(owned.get(),
                            [](const void* kept) { delete static_cast<const T*>(kept); });
        return owned.release();
    }

    std::optional<KindId> find_kind(std::string_view name) const;
    std::optional<SoundId> find_sound(std::string_view name) const { return m_sounds.find(name); }
    std::optional<RoomRef> find_room(std::string_view name) const { return m_rooms.find(name); }

    const ObjectKind& at(KindId id) const { return m_kinds.at(id); }
    std::size_t kind_count() const { return m_kinds.size(); }
    const NameTable& sounds() const { return m_sounds; }
    const NameTable& rooms() const { return m_rooms; }

    // Names that were declared (named by another object) but never defined.
    std::vector<std::string> undefined() const;
    // Gives back the tables' room to grow, once every object is defined.
    void shrink_to_fit();

  private:
    std::vector<ObjectKind> m_kinds;  // by id; each holds its name
    NameIndex m_kind_index;
    NameTable m_sounds;
    NameTable m_rooms;
    // Each row with the way to delete it (a row has no count of owners to keep).
    std::vector<std::unique_ptr<const void, void (*)(const void*)>> m_rows;
};

// Every object of Tindlebox, defined by the subsystems' tables.
const Registry& game_registry();

}  // namespace tb
