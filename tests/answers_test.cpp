// Right and wrong answers in a question room, frame by frame.
#include "support.h"

namespace tb::test {
namespace {

// Three rooms of one run's middle, so a celebration in the first goes to the second.
std::string quiz(const std::string& right) {
    return fixture({{"rm_find_room_01", {{right, 400, 300}, {"obj_alphabet_dump_a", 800, 300}}},
                    {"rm_find_room_02", {}},
                    {"rm_find_room_03", {}}});
}

TEST(RightAnswer, FromTheTapToTheNextRoom) {
    const Trace t = run(quiz("obj_alphabet_main_a"), "1 tap 400 300\n", frames(130));
    EXPECT_EQ(t.frames_of("destroy", "object"), std::vector<std::string>{"20:obj_alphabet_main_a"});
    EXPECT_EQ(t.frames_of("create", "object"),
              std::vector<std::string>{"20:obj_particle_controller"});
    const auto created = t.of("create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["x"], 400);
    EXPECT_EQ(created[0]["y"], 300);
    EXPECT_EQ(created[0]["depth"], 0);
    // One praise voice at priority 1, in the frame of the celebration; this answer never clicks.
    const auto sounds = t.sounds(true);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].substr(0, 3), "20:");
    EXPECT_EQ(sounds[0].substr(sounds[0].size() - 2), "@1");
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_find_room_01", "110:rm_find_room_02"}));
}

TEST(RightAnswer, TheThreeVariantsClickAtTheirOwnMoment) {
    struct Case {
        std::string object;
        std::vector<std::string> clicks;  // frames of snd_button
    };
    const std::vector<Case> cases{{"obj_alphabet_main_a", {}},
                                  {"obj_apple_main", {"24:snd_button@1"}},
                                  {"obj_find_color_purple_pencil_main", {"0:snd_button@1"}}};
    for (const Case& c : cases) {
        const Trace t = run(quiz(c.object), "5 tap 400 300\n", frames(40));
        std::vector<std::string> clicks;
        const auto sounds = t.sounds(true);
        for (const auto& s : sounds)
            if (s.find("snd_button") != std::string::npos) clicks.push_back(s);
        EXPECT_EQ(clicks, c.clicks) << c.object;
        // The apple's click comes before the praise voice, in the same frame.
        if (c.object == "obj_apple_main") {
            ASSERT_EQ(sounds.size(), 2u);
            EXPECT_EQ(sounds[0], "24:snd_button@1");
            EXPECT_EQ(sounds[1].substr(0, 3), "24:");
        }
    }
}

TEST(RightAnswer, SecondTapGivesOneCelebration) {
    const Trace t =
        run(quiz("obj_apple_main"), "1 tap 400 300\n10 tap 400 300\n19 tap 400 300\n", frames(120));
    EXPECT_EQ(t.of("destroy").size(), 1u);
    EXPECT_EQ(t.of("create").size(), 1u);
    EXPECT_EQ(t.sounds().size(), 2u);  // the apple's click and one praise voice
    EXPECT_EQ(t.rooms().back(), "110:rm_find_room_02");
}

TEST(WrongAnswer, ShakesTenPixelsEachWayInTwentyTwoSteps) {
    const Trace t =
        run(quiz("obj_alphabet_main_a"), "1 tap 800 300\n", frames(25, {"obj_alphabet_dump_a"}));
    std::vector<int> offsets;
    for (const auto& w : t.of("watch")) offsets.push_back(w["x"].get<int>() - 800);
    const std::vector<int> expected{-2, -4, -6, -8, -10, -9, -7, -5, -3, -1, 1, 3, 5,
                                    7,  9,  10, 8,  6,   4,  2,  0,  0,  0,  0, 0};
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"1:snd_no@0"});
    for (const auto& w : t.of("watch")) {
        EXPECT_EQ(w["y"], 300);
        EXPECT_EQ(w["xscale"], 1);
    }
}

TEST(WrongAnswer, ASecondTapRestartsTheShake) {
    const Trace t = run(quiz("obj_alphabet_main_a"), "1 tap 800 300\n8 tap 800 300\n",
                        frames(32, {"obj_alphabet_dump_a"}));
    std::vector<int> offsets;
    for (const auto& w : t.of("watch")) offsets.push_back(w["x"].get<int>() - 800);
    // After Step 7 of the first shake the offset is -7; the tap in frame 8 starts again at -2
    // and runs its whole 22 Steps from there, back at rest at the end of frame 28.
    EXPECT_EQ(offsets[6], -7);
    EXPECT_EQ(offsets[7], -2);
    EXPECT_EQ(offsets[8 + 19], 0);
    EXPECT_EQ(offsets[8 + 18], 2);
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"1:snd_no", "8:snd_no"}));
}

TEST(WrongAnswer, StillShakesAfterTheRightAnswerHasGone) {
    const Trace t = run(quiz("obj_alphabet_main_a"), "1 tap 400 300\n30 tap 800 300\n", frames(60));
    EXPECT_EQ(t.sounds().back(), "30:snd_no");
}

}  // namespace
}  // namespace tb::test
