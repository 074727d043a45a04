// What the tracing runs need besides the glyph: the prompt of each tracing room ("Trace the
// letter", then the letter; "Trace the number", then the number), what a letter's room says
// once the letter is traced ("A is for apple") and the buttons of the menu page that holds
// their category buttons, the page after the third.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "flow/wiggle.h"
#include "tap/prompts.h"
#include "trace/trace_glyph.h"

namespace tb::trace {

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

// The word each letter is for, once traced, with the frames from the word to the praise (the
// recording's length and 0.2 s). The phonics run's word where it is recorded; else a recorded
// word that begins with the letter's sound (apple, gift, lemon, octopus, star, train, umbrella);
// n, q, x, y and z have no recorded word yet and go straight to the praise.
struct LetterWord {
    char letter;
    std::string_view word;
    int frames;
};
inline constexpr std::array<LetterWord, 21> kLetterWords{{
    {'a', "snd_apple", 58},    {'b', "snd_ball", 36},    {'c', "snd_circle", 59},
    {'d', "snd_dog", 37},      {'e', "snd_eagle", 60},   {'f', "snd_fish", 36},
    {'g', "snd_gift", 36},     {'h', "snd_hat", 37},     {'i', "snd_ice_cream", 59},
    {'j', "snd_jam", 37},      {'k', "snd_key", 37},     {'l', "snd_lemon", 58},
    {'m', "snd_monkey", 62},   {'o', "snd_octopus", 75}, {'p', "snd_pig", 38},
    {'r', "snd_rabbit", 52},   {'s', "snd_star", 38},    {'t', "snd_train", 36},
    {'u', "snd_umbrella", 74}, {'v', "snd_van", 37},     {'w', "snd_watermelon", 100},
}};

// What a letter's rooms say once traced: the letter, and "is for" as long after it as the
// phonics run waits (its prompt `obj_<letter>_is_for`), then the word.
std::vector<IsFor> letter_words(Registry& registry) {
    std::vector<IsFor> out;
    for (const LetterWord& w : kLetterWords) {
        const std::string letter(1, w.letter);
        const auto phonics = registry.find_kind("obj_" + letter + "_is_for");
        const tap::Prompt* said = phonics ? tap::prompt_of(registry.at(*phonics)) : nullptr;
        if (!said) throw std::logic_error("the phonics prompt of " + letter + " is not defined");
        for (const PromptRule& rule : kPromptRules) {
            if (rule.first_sound != "snd_trace_the_letter") continue;
            out.push_back({registry.kind(std::string(rule.object_prefix) + letter),
                           registry.sound("snd_" + letter), registry.sound("snd_is_for"),
                           registry.sound(w.word), said->delays[0], w.frames});
        }
    }
    return out;
}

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

// The prompts of the tracing rooms and the buttons of the fourth menu page.
void define_prompts_and_buttons(Registry& registry) {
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

}  // namespace

void define_trace(Registry& registry, const flow::Celebration& celebration) {
    define_trace_glyph(registry, celebration, [&] {
        define_prompts_and_buttons(registry);
        return letter_words(registry);
    });
}

}  // namespace tb::trace
