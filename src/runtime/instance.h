// One copy of an object in the running room.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <type_traits>

#include "runtime/ids.h"

namespace tb {

// The variables of an instance's object kind live in one slot of the instance, a set of plain
// values each family declares beside its behaviour (flow/wiggle.h: WiggleVars, ...). Each kind
// uses at most one set; Create puts it in place, and reading a set the slot does not hold puts a
// fresh one there. The slot holds any set of plain values up to kVarsBytes, allocating nothing.
class InstanceVars {
  public:
    static constexpr std::size_t kVarsBytes = 160;

    template <class T>
    T& emplace(const T& value = T{}) {
        check<T>();
        m_kind = kind_of<T>();
        return *::new (static_cast<void*>(m_bytes.data())) T(value);
    }
    bool empty() const { return m_kind == nullptr; }
    template <class T>
    T* get_if() {
        return m_kind == kind_of<T>() ? std::launder(reinterpret_cast<T*>(m_bytes.data()))
                                      : nullptr;
    }
    template <class T>
    const T* get_if() const {
        return m_kind == kind_of<T>() ? std::launder(reinterpret_cast<const T*>(m_bytes.data()))
                                      : nullptr;
    }

  private:
    template <class T>
    static constexpr void check() {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "instance variables are plain values");
        static_assert(sizeof(T) <= kVarsBytes && alignof(T) <= alignof(std::max_align_t),
                      "instance variables fit the slot");
    }
    // One address per set of variables tells which the slot holds.
    template <class T>
    static const void* kind_of() {
        static const char kind = 0;
        return &kind;
    }

    alignas(std::max_align_t) std::array<std::byte, kVarsBytes> m_bytes{};
    const void* m_kind = nullptr;
};

inline constexpr int kTimerCount = 3;
inline constexpr int kTimerOff = -1;

struct Instance {
    InstanceId id = 0;
    KindId kind = 0;
    bool alive = true;     // false from the moment it is removed
    bool hovered = false;  // the pointer was over it at the last pointer check (kept only for
                           // objects that handle Pointer leave)
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;  // where the content placed it or where it was created
    double depth = 0;
    double xscale = 1, yscale = 1;
    SpriteId sprite = kNoSprite;
    double image_index = 0;
    double image_speed = 1;
    std::array<int, kTimerCount> timers{kTimerOff, kTimerOff, kTimerOff};
    InstanceVars vars;

    template <class T>
    T& var() {
        if (T* held = vars.get_if<T>()) return *held;
        return vars.emplace<T>();
    }
};

}  // namespace tb
