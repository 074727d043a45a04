// What each button of the game is for, one row a button. Two roles: a navigation button is
// touch-sized and kept clear of what a child taps (the content rules measure it), and a button
// that leads out takes the child out of a room without answering its question (every room needs
// one). A button with neither role still has its row, so that every button is accounted for.
// The category buttons, one per activity run, lead out of their menu page; their rows are the
// runs (flow/activity_runs.h). A new button is one more row here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tb::screens {

enum class Sized : std::uint8_t { Free, AsNavigation };
enum class Leads : std::uint8_t { Nowhere, OutOfTheRoom };

struct ButtonRole {
    std::string_view object;
    Sized sized;
    Leads leads;
};

// Every button of the game but the category buttons.
std::span<const ButtonRole> button_roles();

// The role of the button of that name, the category buttons included; nothing for an object
// that is no button.
const ButtonRole* button_role(std::string_view object);

bool is_navigation_button(std::string_view object);
bool leads_out(std::string_view object);

}  // namespace tb::screens
