// The spelling boards played through the replay driver: words built from letter pieces, the
// doubled letters of the spell-alpha set, and the double click of the spell-alphabet e.
#include "drag_support.h"

namespace tb::test {
namespace {

std::vector<std::string> created(const Trace& t) {
    std::vector<std::string> out;
    for (const json& l : t.of("create"))
        out.push_back(f(l["frame"].get<int>(), l["object"].get<std::string>() + " " +
                                                   l["x"].dump() + "," + l["y"].dump() + "@" +
                                                   l["depth"].dump()));
    return out;
}

TEST(SpellAlpha, AWordCompletesAtItsLastLetterWithPraise) {
    // "ant", with a spare t that is let go after the word is complete.
    const std::string content = board({{"obj_spell_alpha_a", 200, 600},
                                       {"obj_spell_alpha_n", 400, 600},
                                       {"obj_spell_alpha_t", 600, 600},
                                       {"obj_spell_alpha_t", 800, 600},
                                       {"obj_spell_shadow_a", 300, 200},
                                       {"obj_spell_shadow_n", 500, 200},
                                       {"obj_spell_shadow_t", 700, 200}});
    const std::string script = drag(1, {400, 600}, {500, 200}) + drag(10, {200, 600}, {300, 200}) +
                               drag(20, {600, 600}, {690, 230}) + "40 tap 800 600\n";
    const Trace t = run(content, script, watching({}, 200));
    EXPECT_EQ(created(t), (std::vector<std::string>{
                              "3:obj_spell_alpha_dummy_n 500,200@1",
                              "12:obj_spell_alpha_dummy_a 300,200@1",
                              "22:obj_spell_alpha_dummy_t 700,200@1",
                              "22:obj_particle_controller 690,230@0",
                              "40:obj_particle_controller 800,600@0",
                          }));
    for (int frame : {3, 12})
        EXPECT_EQ(sounds_in(t, frame), std::vector<std::string>{"snd_button"});
    for (int frame : {22, 40}) {
        const auto s = sounds_in(t, frame);
        ASSERT_EQ(s.size(), 2u) << "frame " << frame;
        EXPECT_EQ(s[0], "snd_button");
        EXPECT_TRUE(is_praise(s[1])) << s[1];
    }
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", "112:rm_next"}));
}

// A word with e, g, l or o twice uses both copies of the shadow; either piece of that letter
// fills whichever copy lies under it, and a drop on a copy that is already filled is a miss.
TEST(SpellAlpha, DoubledLettersFillEitherCopy) {
    const Point first_copy{300, 200}, second_copy{700, 200}, piece_1{300, 600}, piece_2{700, 600};
    for (const char letter : std::string("eglo")) {
        for (const bool second_copy_first : {true, false}) {
            const std::string l(1, letter);
            SCOPED_TRACE(l + (second_copy_first ? ": second copy first" : ": first copy first"));
            const std::string piece = "obj_spell_alpha_" + l + "_2";
            const std::string first = "obj_spell_shadow_" + l, second = first + "_2";
            const std::string dummy = "obj_spell_alpha_dummy_" + l;
            const std::string content = board({{piece, piece_1.x, piece_1.y},
                                               {piece, piece_2.x, piece_2.y},
                                               {first, first_copy.x, first_copy.y},
                                               {second, second_copy.x, second_copy.y}});
            const Point fill_1 = second_copy_first ? second_copy : first_copy;
            const Point fill_2 = second_copy_first ? first_copy : second_copy;
            // The first piece fills one copy; the second piece is let go on that same, filled
            // place (a miss), then on the other copy.
            const std::string script =
                drag(1, piece_1, fill_1) + drag(10, piece_2, fill_1) + drag(20, piece_2, fill_2);
            const Trace t = run(content, script, watching({}, 150));
            const std::string hit_1 = second_copy_first ? second : first;
            const std::string hit_2 = second_copy_first ? first : second;
            EXPECT_EQ(
                t.frames_of("destroy", "object"),
                (std::vector<std::string>{f(3, piece), f(3, hit_1), f(22, piece), f(22, hit_2)}));
            // Each copy, the first among them, leaves the letter's dummy at its own place.
            EXPECT_EQ(created(t), (std::vector<std::string>{
                                      f(3, dummy + " " + xy(fill_1) + "@1"),
                                      f(22, dummy + " " + xy(fill_2) + "@1"),
                                      f(22, "obj_particle_controller " + xy(fill_2) + "@0")}));
            EXPECT_EQ(sounds_in(t, 12), std::vector<std::string>{"snd_button"});
            const auto last = sounds_in(t, 22);
            ASSERT_EQ(last.size(), 2u);
            EXPECT_TRUE(is_praise(last[1])) << last[1];
        }
    }
}

TEST(SpellAlpha, ADropOverBothCopiesFillsBoth) {
    const std::string content = board({{"obj_spell_alpha_o_2", 300, 600},
                                       {"obj_spell_shadow_o", 300, 200},
                                       {"obj_spell_shadow_o_2", 360, 200}});
    const Trace t = run(content, drag(1, {300, 600}, {330, 200}), watching({}, 100));
    EXPECT_EQ(t.frames_of("destroy", "object"),
              (std::vector<std::string>{"3:obj_spell_alpha_o_2", "3:obj_spell_shadow_o",
                                        "3:obj_spell_shadow_o_2"}));
    EXPECT_EQ(created(t), (std::vector<std::string>{"3:obj_spell_alpha_dummy_o 300,200@1",
                                                    "3:obj_spell_alpha_dummy_o 360,200@1",
                                                    "3:obj_particle_controller 330,200@0"}));
    // No match click in the spell-alpha set: one click, then the praise voice.
    const auto s = sounds_in(t, 3);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], "snd_button");
    EXPECT_TRUE(is_praise(s[1]));
}

TEST(SpellAlphabet, OnlyTheEClicksTwiceOnAHit) {
    struct Case {
        std::string letter;
        bool hit;
        std::vector<std::string> sounds;  // at the drop; the board stays open
    };
    const std::vector<Case> cases{
        {"e", true, {"snd_button", "snd_button"}},
        {"e", false, {"snd_button"}},
        {"a", true, {"snd_button"}},
        {"a", false, {"snd_button"}},
        {"z", true, {"snd_button"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter + (c.hit ? " hit" : " miss"));
        const std::string piece = "spr_spell_alphabet_color_" + c.letter;
        // The shadow of another letter keeps the board open.
        const std::string other = c.letter == "a" ? "b" : "a";
        const std::string content = board({{piece, 300, 600},
                                           {"spr_spell_alphabet_shadow_" + c.letter, 300, 200},
                                           {"spr_spell_alphabet_color_" + other, 900, 600},
                                           {"spr_spell_alphabet_shadow_" + other, 900, 200}});
        const Trace t = run(content, drag(1, {300, 600}, c.hit ? Point{300, 200} : Point{600, 400}),
                            watching({}, 20));
        EXPECT_EQ(t.sounds(true).size(), c.sounds.size());
        EXPECT_EQ(sounds_in(t, 3), c.sounds);
        for (const json& l : t.of("sound")) EXPECT_EQ(l["priority"], 1);
        EXPECT_EQ(t.of("destroy").size(), c.hit ? 2u : 0u);
        if (c.hit) {
            EXPECT_EQ(t.frames_of("create", "object"),
                      std::vector<std::string>{"3:spr_spell_alphabet_dummy_" + c.letter});
        }
    }
}

TEST(SpellAlphabet, TheCompletingEClicksTwiceThenPraises) {
    const std::string content = board(
        {{"spr_spell_alphabet_color_e", 300, 600}, {"spr_spell_alphabet_shadow_e", 300, 200}});
    const Trace t = run(content, drag(1, {300, 600}, {310, 190}), watching({}, 100));
    const auto s = sounds_in(t, 3);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], "snd_button");
    EXPECT_EQ(s[1], "snd_button");
    EXPECT_TRUE(is_praise(s[2])) << s[2];
    EXPECT_EQ(celebrations(t), std::vector<std::string>{"3:310,190@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", "93:rm_next"}));
}

}  // namespace
}  // namespace tb::test
