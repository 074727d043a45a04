// The buttons with which the child moves about the game. All 32 wiggle: every Release clicks
// (`snd_button` at priority 0) and sets the wiggle going, and in the 20th frame counted from
// the tap the button acts. They differ only in their action.
#include <array>
#include <string_view>

#include "flow/activity_runs.h"
#include "flow/wiggle.h"
#include "screens/screens.h"

namespace tb::screens {
namespace {

using flow::WiggleButton;

void go_to_room(Game& game, Instance&, const WiggleButton& row) {
    game.go_to(row.room);
}
void go_to_next_room(Game& game, Instance&, const WiggleButton&) {
    game.go_next();
}
void go_to_previous_room(Game& game, Instance&, const WiggleButton&) {
    game.go_previous();
}
// The room starts afresh: its instances go with their pending timers and come again as the
// content places them, each running its Create; sounds already playing go on.
void restart_room(Game& game, Instance&, const WiggleButton&) {
    game.restart_room();
}
void end_game(Game& game, Instance&, const WiggleButton&) {
    game.end_game();
}

struct ButtonSpec {
    std::string_view object;
    WiggleButton::Action action;
    std::string_view room = {};  // for go_to_room
};

// The close, navigation and main close buttons. The navigation buttons follow the one room
// order and know nothing of activity runs: next in the last room of a run goes to the room
// after it, not back to the run's first room. In the very last room of the order there is no
// next room, and in the very first no previous one: there the game stays where it is (the
// button clicks and wiggles, and nothing else happens).
inline constexpr std::array<ButtonSpec, 8> kButtons{{
    {"obj_close_btn_1", go_to_room, "rm_menu_01"},
    {"obj_close_btn_2", go_to_room, "rm_menu_02"},
    {"obj_close_btn_3", go_to_room, "rm_menu_03"},
    {"obj_menu_close", go_to_room, "rm_main_menu"},
    {"obj_next_btn", go_to_next_room},
    {"obj_previous_btn", go_to_previous_room},
    {"obj_restart_btn", restart_room},
    {"obj_main_close_btn", end_game},
}};

}  // namespace

void define_buttons(Registry& registry) {
    const SoundId click = registry.sound("snd_button");
    auto define = [&](std::string_view object, WiggleButton::Action action, std::string_view room) {
        WiggleButton row;
        row.action = action;
        if (!room.empty()) row.room = registry.room(room);
        row.click = click;
        registry.define(object, flow::kWiggleButton, registry.keep(std::move(row)));
    };
    // Each category button opens its activity run at the run's first room.
    for (const flow::ActivityRun& run : flow::kActivityRuns)
        define(run.button, go_to_room, run.first_room);
    for (const ButtonSpec& entry : kButtons) define(entry.object, entry.action, entry.room);
}

}  // namespace tb::screens
