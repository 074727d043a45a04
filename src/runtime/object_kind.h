// An object kind: a small set of event handlers. A handler left empty does nothing.
#pragma once

#include <string>

#include "runtime/ad_event.h"
#include "runtime/ids.h"

namespace tb {

class Game;
struct Instance;

using Handler = void (*)(Game&, Instance&);
using AdHandler = void (*)(Game&, Instance&, const AdEvent&);

struct Behaviour {
    Handler create = nullptr;
    Handler step = nullptr;
    Handler timer0 = nullptr;
    Handler timer1 = nullptr;
    Handler timer2 = nullptr;
    Handler press = nullptr;
    Handler release = nullptr;
    Handler pointer_leave = nullptr;
    Handler outside_room = nullptr;
    Handler destroy = nullptr;
    AdHandler ad_event = nullptr;
    // A Press anywhere in the room, whatever lies under the pointer (Game's frame order).
    Handler global_press = nullptr;

    Handler timer(int i) const { return i == 0 ? timer0 : i == 1 ? timer1 : timer2; }
};

struct ObjectKind {
    std::string name;
    const Behaviour* behaviour = nullptr;  // null until the kind is defined
    const void* row = nullptr;             // the object's row in its behaviour's table
    bool persistent = false;               // lives on across rooms once created
};

}  // namespace tb
