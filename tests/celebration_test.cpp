// The celebration's room change: where it goes and that it happens once.
#include <set>

#include "support.h"

namespace tb::test {
namespace {

TEST(Celebration, LastRoomOfARunWrapsToItsFirstRoom) {
    // The wrap is taken from the run's last room even when the order goes on after it.
    struct Case {
        std::string last, first;
    };
    for (const Case& c : {Case{"rm_find_room_50", "rm_find_room_01"},
                          Case{"rm_capital_small_letters_y", "rm_capital_small_letters_a"},
                          Case{"rm_how_many_10", "rm_how_many_1"},
                          Case{"rm_num_mising_seq_08", "rm_num_mising_seq_01"}}) {
        const std::string content = fixture({{"rm_before", {}},
                                             {c.first, {}},
                                             {c.last, {{"obj_alphabet_main_a", 400, 300}}},
                                             {"rm_after", {}}});
        replay::ReplayOptions o = frames(130);
        o.start_room = c.last;
        const Trace t = run(content, "1 tap 400 300\n", o);
        EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:" + c.last, "110:" + c.first})) << c.last;
    }
}

TEST(Celebration, AnyOtherRoomGoesToTheNextInTheOrder) {
    const std::string content = fixture({{"rm_find_room_01", {}},
                                         {"rm_find_room_49", {{"obj_alphabet_main_a", 400, 300}}},
                                         {"rm_elsewhere", {}},
                                         {"rm_find_room_50", {}}});
    replay::ReplayOptions o = frames(130);
    o.start_room = "rm_find_room_49";
    EXPECT_EQ(run(content, "1 tap 400 300\n", o).rooms().back(), "110:rm_elsewhere");
}

TEST(Celebration, TwoCelebrationsChangeRoomOnce) {
    // Two right answers tapped 5 frames apart: the first celebration moves on, the second goes
    // with the room before its timer fires.
    const std::string content =
        fixture({{"rm_a", {{"obj_alphabet_main_a", 200, 300}, {"obj_apple_main", 600, 300}}},
                 {"rm_b", {}},
                 {"rm_c", {}}});
    const Trace t = run(content, "1 tap 200 300\n6 tap 600 300\n", frames(300));
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_a", "110:rm_b"}));
    EXPECT_EQ(t.of("create").size(), 2u);

    // Tapped in the same frame, both ask for rm_b in frame 110, and the game goes there once.
    const Trace same = run(content, "1 tap 200 300\n1 tap 600 300\n", frames(300));
    EXPECT_EQ(same.rooms(), (std::vector<std::string>{"0:rm_a", "110:rm_b"}));
}

TEST(Celebration, PraiseVoiceIsOneOfTheEightAndUsesTheSeed) {
    const std::string content = fixture({{"rm_a", {{"obj_alphabet_main_a", 400, 300}}}});
    const std::set<std::string> praise{"snd_amazing",     "snd_correct",  "snd_excellent",
                                       "snd_extrodinary", "snd_good_job", "snd_great",
                                       "snd_yes",         "snd_wow"};
    std::set<std::string> heard;
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        replay::ReplayOptions o = frames(25);
        o.seed = seed;
        const auto sounds = run(content, "1 tap 400 300\n", o).of("sound");
        ASSERT_EQ(sounds.size(), 1u);
        const std::string s = sounds[0]["sound"];
        EXPECT_TRUE(praise.count(s)) << s;
        heard.insert(s);
        // The same seed picks the same voice.
        EXPECT_EQ(run(content, "1 tap 400 300\n", o).of("sound")[0]["sound"], s);
    }
    EXPECT_EQ(heard, praise) << "64 seeds should reach every praise voice";
}

}  // namespace
}  // namespace tb::test
