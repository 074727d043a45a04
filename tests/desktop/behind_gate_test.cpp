// Gate, then do this, on the desktop: the store page, the share link and the parents' corner go
// to the gate first; what they ask is done only when a grown-up has typed both numbers, and
// never when the gate is left or cannot be shown.
#include <gtest/gtest.h>

#include <sstream>

#include "desktop_platform.h"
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

}  // namespace
}  // namespace tb::desktop
