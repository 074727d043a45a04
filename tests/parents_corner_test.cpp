// The way into the parents' corner and the settings the game core applies: the parents' button
// on the main menu asks for the corner after its wiggle; the switch that keeps full-screen ads
// away stops the game's interstitial placements from showing one, at once, without touching
// the game's objects.
#include <gtest/gtest.h>

#include "content/load.h"
#include "parents/ad_switch.h"
#include "runtime/null_platform.h"
#include "support.h"

namespace tb::test {
namespace {

TEST(ParentsButton, AsksForTheCornerWhenItsWiggleEnds) {
    replay::ReplayOptions options = frames(80);
    options.start_room = "rm_main_menu";
    const Trace t = run_builtin("10 tap @obj_parents_btn\n40 tap @obj_parents_btn\n", options);
    // The wiggle's 20th Step counted from the tap's frame; once the wiggle has run, the button
    // acts at the tap, as the rate and share buttons do.
    std::vector<std::uint64_t> asked;
    for (const json& l : t.of("parents_corner")) asked.push_back(l["frame"].get<std::uint64_t>());
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{29, 40}));
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"10:snd_button", "40:snd_button"}));
    EXPECT_TRUE(t.of("open_url").empty());
    EXPECT_TRUE(t.of("share").empty());
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_main_menu"}));
}

// An SDK that always has an interstitial ready and counts what it is asked.
struct ReadySdk final : NullPlatform {
    int shown = 0, loads = 0;
    bool is_interstitial_loaded() override { return true; }
    void show_interstitial() override { ++shown; }
    void load_interstitial() override { ++loads; }
};

TEST(AdSwitch, KeepsInterstitialsAwayFromTheMomentItIsOn) {
    const Content& content = builtin_content();
    ReadySdk sdk;
    parents::AdSwitch ads(sdk);
    Game game(game_registry(), content, Platform{sdk, sdk, ads}, 1);
    const int quiz = content.room_index("rm_find_room_01");
    ASSERT_GE(quiz, 0);
    // Each entry to a question room shows the ready interstitial.
    game.start(quiz);
    EXPECT_EQ(sdk.shown, 1);
    ads.set_full_screen_ads_away(true);
    for (int i = 0; i < 3; ++i) {
        game.restart_room();
        game.run_frame();
    }
    EXPECT_EQ(sdk.shown, 1) << "none while the switch is on";
    EXPECT_EQ(sdk.loads, 3) << "the game asks for one instead, as when none is ready";
    ads.set_full_screen_ads_away(false);
    game.restart_room();
    game.run_frame();
    EXPECT_EQ(sdk.shown, 2);
}

}  // namespace
}  // namespace tb::test
