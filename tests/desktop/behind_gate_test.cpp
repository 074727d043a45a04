// Gate, then do this, on the desktop: the store page, the share link and the parents' corner go
// to the gate first; what they ask is done only when a grown-up has typed both numbers, and
// never when the gate is left or cannot be shown.
#include <gtest/gtest.h>

#include <sstream>

#include "desktop_platform.h"
#include "gate_keys.h"
#include "parents/parental_gate.h"

namespace tb::desktop {
namespace {

using parents::LeaveAction;
using parents::ParentalGate;

void type_both_numbers(ParentalGate& gate) {
    for (int stage = 0; stage < 2; ++stage) {
        const int n = gate.answer();
        gate.type_digit(n / 10);
        gate.type_digit(n % 10);
    }
}

TEST(BehindGate, TheParentsCornerOpensOnlyForAGrownUp) {
    ParentalGate gate(11);
    std::ostringstream said;
    Log log(said);
    DesktopSystem system(gate, log, DesktopSystem::DebugLog::Quiet);
    int opened = 0;
    system.on_parents_corner([&] { ++opened; });

    // Left with the close control: nothing opens.
    system.open_parents_corner();
    ASSERT_TRUE(gate.is_up());
    EXPECT_EQ(gate.title(), "Parents' corner");
    gate.close();
    EXPECT_FALSE(gate.take_passed().has_value());

    // A child's wrong answer, then a grown-up's two numbers.
    system.open_parents_corner();
    gate.type_digit(gate.answer() % 10);
    gate.type_digit(gate.answer() / 10);
    EXPECT_FALSE(gate.take_passed().has_value());
    type_both_numbers(gate);
    const auto passed = gate.take_passed();
    ASSERT_TRUE(passed.has_value());
    EXPECT_EQ(passed->action, LeaveAction::ParentsCorner);
    EXPECT_EQ(opened, 0) << "nothing opens before the front end carries the request out";
    EXPECT_EQ(system.carry_out(*passed), "");
    EXPECT_EQ(opened, 1);
}

TEST(BehindGate, WithNoGateToShowNothingLeavesTheGame) {
    ParentalGate gate(12);
    std::ostringstream said;
    Log log(said);
    DesktopSystem system(gate, log, DesktopSystem::DebugLog::Quiet);
    system.set_gate_available(false);
    system.open_url("https://example.test/");
    system.share("a link");
    system.open_parents_corner();
    EXPECT_FALSE(gate.is_up());
    EXPECT_EQ(said.str(),
              "tindlebox: the parental gate cannot be shown: nothing is opened or shared\n");
}

// A child leaning on a digit key: the keyboard repeats it many times a second, but only its going
// down types it, so the gate takes one digit, not wrong answer after wrong answer into a lock. A
// key let go and pressed again types again; a held Enter chooses once.
TEST(BehindGate, AKeyHeldDownTypesOnce) {
    ParentalGate gate(13);
    gate.open({LeaveAction::ParentsCorner, ""});
    ASSERT_TRUE(gate.is_up());
    auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat) {
        SDL_KeyboardEvent e{};
        e.type = type;
        e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.repeat = repeat;
        e.keysym.sym = sym;
        return e;
    };
    // A digit other than the answer's first, so that a second one typed would be a wrong
    // answer.
    const int first = gate.answer() / 10;
    const int d = (first + 1) % 10;
    for (SDL_Keycode sym : {SDLK_0 + d, d == 0 ? SDLK_KP_0 : SDLK_KP_1 + d - 1}) {
        const int wrong = gate.wrong();
        gate_key(gate, key(SDL_KEYDOWN, sym, 0));
        for (int i = 0; i < 60; ++i) gate_key(gate, key(SDL_KEYDOWN, sym, 1));
        EXPECT_EQ(gate.typed(), std::to_string(d)) << "one digit for a key held a second";
        EXPECT_EQ(gate.wrong(), wrong);
        gate_key(gate, key(SDL_KEYUP, sym, 0));
        // Pressed again, it is a second digit: a wrong answer, the card asks again.
        gate_key(gate, key(SDL_KEYDOWN, sym, 0));
        EXPECT_EQ(gate.wrong(), wrong + 1);
        EXPECT_EQ(gate.typed(), "");
        gate.close();
        gate.open({LeaveAction::ParentsCorner, ""});
    }
    EXPECT_NE(gate.stage(), ParentalGate::Stage::Locked);
    // Enter held on the focused key: one digit.
    const std::string before = gate.typed();
    gate_key(gate, key(SDL_KEYDOWN, SDLK_RETURN, 0));
    for (int i = 0; i < 60; ++i) gate_key(gate, key(SDL_KEYDOWN, SDLK_RETURN, 1));
    EXPECT_EQ(gate.typed().size(), before.size() + 1);
}

}  // namespace
}  // namespace tb::desktop
