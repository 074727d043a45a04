// The buttons' roles: the table accounts for every button the game defines, and names nothing
// else.
#include "screens/button_roles.h"
#include "flow/activity_runs.h"
#include "flow/wiggle.h"
#include "support.h"

namespace tb::test {
namespace {

TEST(ButtonRoles, EveryRowNamesAnObjectOfTheGame) {
    for (const screens::ButtonRole& row : screens::button_roles())
        EXPECT_TRUE(game_registry().find_kind(row.object)) << row.object;
}

TEST(ButtonRoles, EveryWiggleButtonHasARole) {
    // A button added without a row would escape the button rules and the way-out check.
    int buttons = 0;
    for (std::size_t id = 0; id < game_registry().kind_count(); ++id) {
        const ObjectKind& kind = game_registry().at(static_cast<KindId>(id));
        if (kind.behaviour != &flow::kWiggleButton) continue;
        ++buttons;
        EXPECT_TRUE(screens::button_role(kind.name)) << kind.name << " has no row";
    }
    EXPECT_GT(buttons, 0);
}

TEST(ButtonRoles, CategoryButtonsLeadOutAndAreSizedAsPictures) {
    for (const flow::ActivityRun& run : flow::kActivityRuns) {
        EXPECT_TRUE(screens::leads_out(run.button)) << run.button;
        EXPECT_FALSE(screens::is_navigation_button(run.button)) << run.button;
    }
}

TEST(ButtonRoles, AnswersAndPiecesAreNoButtons) {
    for (const char* name : {"obj_alphabet_main_a", "obj_alphabet_dump_a", "obj_admob", "obj_x"})
        EXPECT_FALSE(screens::button_role(name)) << name;
}

}  // namespace
}  // namespace tb::test
