// The parents' button on the main menu. It wiggles like every button, with the click, and when
// the wiggle ends it asks the system for the parents' corner, which the front end shows behind
// the parental gate. It stays in its room, so a further tap asks again at once.
#include <array>
#include <string_view>

#include "flow/wiggle.h"
#include "screens/screens.h"

namespace tb::screens {
namespace {

void open_parents_corner(Game& game, Instance&, const flow::WiggleButton&) {
    game.system().open_parents_corner();
}

struct ParentsButton {
    std::string_view object;
    flow::WiggleButton::Action action;
};

inline constexpr std::array<ParentsButton, 1> kParentsButtons{{
    {"obj_parents_btn", open_parents_corner},
}};

}  // namespace

void define_parents_button(Registry& registry) {
    const SoundId click = registry.sound("snd_button");
    for (const ParentsButton& b : kParentsButtons) {
        flow::WiggleButton row;
        row.action = b.action;
        row.click = click;
        registry.define(b.object, flow::kWiggleButton, registry.keep(std::move(row)));
    }
}

}  // namespace tb::screens
