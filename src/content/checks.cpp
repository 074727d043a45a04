// The rules about whole rooms that the content loader enforces.
#include <algorithm>
#include <string>
#include <vector>

#include "content/load.h"
#include "drag/piece.h"
#include "trace/trace_glyph.h"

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

// A tracing glyph draws the strokes its instance carries: it needs them, and nothing else uses
// them; a room traces one glyph at most.
std::optional<std::string> strokes_go_with_a_tracing_glyph(const Registry& registry,
                                                           const Room& room) {
    int glyphs = 0;
    for (std::size_t i = 0; i < room.instances.size(); ++i) {
        const ObjectKind& kind = registry.at(room.instances[i].kind);
        const bool traced = trace::is_trace_glyph(kind);
        const bool carries = room.tracer == static_cast<int>(i);
        glyphs += traced ? 1 : 0;
        if (traced && !carries)
            return "instance " + std::to_string(i + 1) + " (" + kind.name +
                   ") is a tracing glyph without \"strokes\"";
        if (carries && !traced)
            return "instance " + std::to_string(i + 1) + " (" + kind.name +
                   ") carries \"strokes\" but is no tracing glyph";
    }
    if (glyphs > 1) return "a room traces one glyph at most";
    return std::nullopt;
}

inline constexpr RoomCheck kRoomChecks[] = {every_shadow_has_a_piece,
                                            strokes_go_with_a_tracing_glyph};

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
