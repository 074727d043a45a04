// What the tracing runs need besides the glyph: the prompt of each tracing room ("Trace the
// letter", then the letter; "Trace the number", then the number) and the buttons of the menu
// page that holds their category buttons, the page after the third.
#include <array>
#include <string>
#include <string_view>

#include "flow/wiggle.h"
#include "tap/prompts.h"
#include "trace/trace_glyph.h"

namespace tb::trace {

void define_trace_glyph(Registry& registry, const flow::Celebration& celebration);

namespace {

// Frames from "Trace the letter" or "Trace the number" to the letter or number.
inline constexpr int kPromptGap = 90;
inline constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr int kLastNumber = 20;

// The prompts: a capital's room and a small letter's say the same.
struct PromptRule {
    std::string_view object_prefix;  // then the letter or number
    std::string_view first_sound;
};
inline constexpr std::array<PromptRule, 3> kPromptRules{{
    {"obj_trace_letter_", "snd_trace_the_letter"},
    {"obj_trace_small_letter_", "snd_trace_the_letter"},
    {"obj_trace_number_", "snd_trace_the_number"},
}};

// The number's sound, where it is not snd_<n>.
std::string number_sound(int n) {
    return n == 0 ? "snd_zero" : "snd_" + std::to_string(n);
}

void define_prompt(Registry& registry, const std::string& object, std::string_view first,
                   const std::string& second) {
    tap::Prompt row;
    row.group = "Tracing";
    row.count = 2;
    row.sounds = {registry.sound(first), registry.sound(second), 0};
    row.delays = {kPromptGap, 0};
    registry.define(object, tap::kPromptBehaviour, registry.keep(row));
}

void go_to_room(Game& game, Instance&, const flow::WiggleButton& row) {
    game.go_to(row.room);
}

// The fourth menu page: reached from the third by a next button of its own (the third page's
// next room in the order is the main menu), and left by a previous button back to the third
// page; the tracing rooms' close button comes back to it.
struct MenuButton {
    std::string_view object;
    std::string_view room;
};
inline constexpr std::array<MenuButton, 3> kMenuButtons{{
    {"obj_menu_more_btn", "rm_menu_04"},
    {"obj_menu_back_btn", "rm_menu_03"},
    {"obj_close_btn_4", "rm_menu_04"},
}};

}  // namespace

void define_trace(Registry& registry, const flow::Celebration& celebration) {
    define_trace_glyph(registry, celebration);
    for (const PromptRule& rule : kPromptRules) {
        if (rule.first_sound == "snd_trace_the_number") {
            for (int n = 0; n <= kLastNumber; ++n)
                define_prompt(registry, std::string(rule.object_prefix) + std::to_string(n),
                              rule.first_sound, number_sound(n));
        } else {
            for (char l : kLetters)
                define_prompt(registry, std::string(rule.object_prefix) + l, rule.first_sound,
                              std::string("snd_") + l);
        }
    }
    const SoundId click = registry.sound("snd_button");
    for (const MenuButton& b : kMenuButtons) {
        flow::WiggleButton row;
        row.action = go_to_room;
        row.room = registry.room(b.room);
        row.click = click;
        registry.define(b.object, flow::kWiggleButton, registry.keep(std::move(row)));
    }
}

}  // namespace tb::trace
