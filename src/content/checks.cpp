// The rules about whole rooms that the content loader enforces.
#include <algorithm>
#include <vector>

#include "content/load.h"
#include "drag/piece.h"

namespace tb {
namespace {

// A board completes only once every shadow in its room is gone, and only a piece whose shadow
// list names a shadow can remove it: every shadow in a room needs such a piece in the same room.
std::optional<std::string> every_shadow_has_a_piece(const Registry& registry, const Room& room) {
    std::vector<KindId> fitted;
    for (const Placement& p : room.instances)
        if (const drag::Piece* piece = drag::piece_of(registry.at(p.kind)))
            fitted.insert(fitted.end(), piece->shadows.begin(), piece->shadows.end());
    for (const Placement& p : room.instances) {
        const ObjectKind& kind = registry.at(p.kind);
        if (!drag::shadow_of(kind)) continue;
        if (std::find(fitted.begin(), fitted.end(), p.kind) == fitted.end())
            return "shadow " + kind.name + " has no piece in room " + room.name +
                   " that fits it, so its board could never be completed";
    }
    return std::nullopt;
}

inline constexpr RoomCheck kRoomChecks[] = {every_shadow_has_a_piece};

}  // namespace

std::span<const RoomCheck> game_room_checks() {
    return kRoomChecks;
}

}  // namespace tb

namespace tb {

std::string builtin_content_path() {
    return TB_BUILTIN_CONTENT;
}

}  // namespace tb
