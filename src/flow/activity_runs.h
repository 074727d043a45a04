// The activity runs: each a stretch of the room order from its first to its last room, opened
// at its first room by its category button. The celebration tests the current room against the
// last rooms in this order and, at the first match, goes back to that run's first room (a run
// wraps); the category buttons are defined from the same rows. The rows are the content's
// (content/game.json, "runs", written by scripts/gen-content): the build reads them from there.
#pragma once

#include <span>
#include <string_view>

namespace tb::flow {

struct ActivityRun {
    std::string_view name;
    std::string_view button;
    std::string_view icon;  // its picture on the menu page, in pictures/categories/
    std::string_view first_room;
    std::string_view last_room;
};

extern const std::span<const ActivityRun> kActivityRuns;

}  // namespace tb::flow
