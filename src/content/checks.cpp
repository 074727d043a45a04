#include "content/load.h"

namespace tb {

// The rules of the drag boards and others are added here as the subsystems bring them.
std::span<const RoomCheck> game_room_checks() {
    static const RoomCheck checks[] = {nullptr};
    return std::span<const RoomCheck>(checks, 0);
}

}  // namespace tb

namespace tb {

std::string builtin_content_path() { return TB_BUILTIN_CONTENT; }

}  // namespace tb
