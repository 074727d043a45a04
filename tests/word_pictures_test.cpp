// The word pictures: their size under the finger and when they say their word.
#include <set>

#include "support.h"
#include "tap/word_pictures.h"

namespace tb::test {
namespace {

// Each word picture and the word it says.
const std::vector<std::pair<std::string, std::string>> kWords{
    {"obj_spell_ant", "snd_ant"},       {"obj_spell_baby", "snd_baby"},
    {"obj_spell_bat", "snd_bat"},       {"obj_spell_bear", "snd_bear"},
    {"obj_spell_bell", "snd_bell"},     {"obj_spell_bus", "snd_bus"},
    {"obj_spell_car", "snd_car"},       {"obj_spell_cat", "snd_cat"},
    {"obj_spell_cow", "snd_cow"},       {"obj_spell_dog", "snd_dog"},
    {"obj_spell_fish", "snd_fish"},     {"obj_spell_fox", "snd_fox"},
    {"obj_spell_king", "snd_king"},     {"obj_spell_obj_ball", "snd_ball"},
    {"obj_spell_obj_bee", "snd_bee"},   {"obj_spell_obj_boat", "snd_boat"},
    {"obj_spell_obj_book", "snd_book"}, {"obj_spell_obj_box", "snd_box"},
    {"obj_spell_obj_boy", "snd_boy"},   {"obj_spell_obj_cow", "snd_cup"},
    {"obj_spell_obj_ear", "snd_ear"},   {"obj_spell_obj_egg", "snd_egg"},
    {"obj_spell_obj_eye", "snd_eye"},   {"obj_spell_obj_fan", "snd_fan"},
    {"obj_spell_obj_food", "snd_food"}, {"obj_spell_obj_gift", "snd_gift"},
    {"obj_spell_obj_hat", "snd_hat"},   {"obj_spell_obj_hen", "snd_hen"},
    {"obj_spell_obj_ice", "snd_ice"},   {"obj_spell_obj_ink", "snd_ink"},
    {"obj_spell_obj_jam", "snd_jam"},   {"obj_spell_obj_key", "snd_key"},
    {"obj_spell_obj_milk", "snd_milk"}, {"obj_spell_obj_owl", "snd_owl"},
    {"obj_spell_obj_pen", "snd_pen"},   {"obj_spell_obj_pig", "snd_pig"},
    {"obj_spell_obj_rat", "snd_rat"},   {"obj_spell_obj_ring", "snd_ring"},
    {"obj_spell_obj_toy", "snd_toy"},   {"obj_spell_obj_van", "snd_van"},
};

TEST(WordPictures, EachSaysItsWordFourFramesAfterATap) {
    ASSERT_EQ(kWords.size(), 40u);
    // All forty in one room, ten to a row; each tapped in turn, ten frames apart.
    std::vector<Put> pictures;
    std::string script;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const double x = 60 + 120 * static_cast<double>(i % 10);
        const double y = 100 + 180 * static_cast<double>(i / 10);
        pictures.push_back({kWords[i].first, x, y});
        const int frame = 1 + 10 * static_cast<int>(i);
        script +=
            std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
        expected.push_back(std::to_string(frame + 4) + ":" + kWords[i].second + "@0");
    }
    const Trace t = run(fixture({{"rm_words", pictures}}), script, frames(420));
    EXPECT_EQ(t.sounds(true), expected);
    // Each Press stopped its own word first.
    std::vector<std::string> stops;
    for (std::size_t i = 0; i < kWords.size(); ++i)
        stops.push_back(std::to_string(1 + 10 * i) + ":" + kWords[i].second);
    EXPECT_EQ(t.frames_of("stop_sound", "sound"), stops);
}

TEST(WordPictures, NoOtherObjectIsAWordPicture) {
    const Registry& r = game_registry();
    std::set<std::string> defined, listed;
    for (std::size_t k = 0; k < r.kind_count(); ++k) {
        const ObjectKind& kind = r.at(static_cast<KindId>(k));
        if (kind.behaviour == &tap::kWordPictureBehaviour) defined.insert(kind.name);
    }
    for (const auto& [object, word] : kWords) listed.insert(object);
    EXPECT_EQ(defined, listed);
}

// The scale of the watched picture at the end of each frame, as "frame:x/y".
std::vector<std::string> scales(const Trace& t) {
    std::vector<std::string> out;
    for (const json& w : t.of("watch"))
        out.push_back(std::to_string(w["frame"].get<long>()) + ":" + w["xscale"].dump() + "/" +
                      w["yscale"].dump());
    return out;
}

TEST(WordPictures, PressGrowsReleaseRestoresAndTheWordFollows) {
    struct Case {
        std::string name;
        double xscale, yscale;
        std::vector<std::string> scales;  // frames 1 to 5
    };
    const std::vector<Case> cases{
        {"at rest scale 1", 1, 1, {"1:1.05/1.05", "2:1.05/1.05", "3:1/1", "4:1/1", "5:1/1"}},
        // The growth is added, not multiplied, and each axis returns to its own rest scale.
        {"at rest scale 0.8 by 1.3",
         0.8,
         1.3,
         {"1:0.85/1.35", "2:0.85/1.35", "3:0.8/1.3", "4:0.8/1.3", "5:0.8/1.3"}},
    };
    for (const Case& c : cases) {
        Put picture{"obj_spell_dog", 640, 400};
        picture.xscale = c.xscale;
        picture.yscale = c.yscale;
        const Trace t = run(fixture({{"rm_words", {picture}}}),
                            "1 press 640 400\n3 release 640 400\n", frames(10, {"obj_spell_dog"}));
        auto s = scales(t);
        s.resize(5);
        EXPECT_EQ(s, c.scales) << c.name;
        EXPECT_EQ(t.frames_of("stop_sound", "sound"), std::vector<std::string>{"1:snd_dog"})
            << c.name;
        EXPECT_EQ(t.sounds(true), std::vector<std::string>{"7:snd_dog@0"}) << c.name;
    }
}

TEST(WordPictures, ReleasesBeforeThePendingWordGiveOneWord) {
    struct Case {
        std::string script;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases{
        // Taps 2 and 3 frames apart: the pending word moves on each time.
        {"1 tap 640 400\n3 tap 640 400\n6 tap 640 400\n", {"10:snd_cat@0"}},
        // Four frames apart the word has started before the next tap: two words.
        {"1 tap 640 400\n5 tap 640 400\n", {"5:snd_cat@0", "9:snd_cat@0"}},
    };
    for (const Case& c : cases) {
        const Trace t =
            run(fixture({{"rm_words", {{"obj_spell_cat", 640, 400}}}}), c.script, frames(30));
        EXPECT_EQ(t.sounds(true), c.words) << c.script;
    }
}

TEST(WordPictures, SlidingOffRestoresTheScaleAndSaysNothing) {
    // Press on the picture, slide off, lift elsewhere.
    const Trace t =
        run(fixture({{"rm_words", {{"obj_spell_fox", 640, 400, "spr_box", 1.2, 0.9}}}}),
            "1 press 640 400\n3 move 900 400\n4 release 900 400\n", frames(20, {"obj_spell_fox"}));
    auto s = scales(t);
    s.resize(4);
    EXPECT_EQ(s,
              (std::vector<std::string>{"1:1.25/0.95", "2:1.25/0.95", "3:1.2/0.9", "4:1.2/0.9"}));
    EXPECT_TRUE(t.sounds().empty());
    // The word was stopped by the Press all the same.
    EXPECT_EQ(t.frames_of("stop_sound", "sound"), std::vector<std::string>{"1:snd_fox"});
}

TEST(WordPictures, AReleaseWhosePressBeganElsewhereSaysTheWord) {
    const Trace t = run(fixture({{"rm_words", {{"obj_spell_obj_cow", 640, 400}}}}),
                        "1 press 900 400\n2 move 640 400\n3 release 640 400\n",
                        frames(20, {"obj_spell_obj_cow"}));
    for (const std::string& s : scales(t)) EXPECT_EQ(s.substr(s.find(':')), ":1/1");
    EXPECT_TRUE(t.of("stop_sound").empty());
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"7:snd_cup@0"});
}

TEST(WordPictures, LeavingTheRoomBeforeTheWordStartsSilencesIt) {
    // The next button, tapped in frame 1, changes room in frame 20; the picture tapped in frame
    // 17 would have spoken in frame 21.
    const std::string content =
        fixture({{"rm_words", {{"obj_spell_king", 640, 400}, {"obj_next_btn", 1100, 700}}},
                 {"rm_next", {}}});
    const Trace t = run(content, "1 tap 1100 700\n17 tap 640 400\n", frames(40));
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"1:snd_button@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_words", "20:rm_next"}));
}

TEST(WordPictures, APictureOutsideTheRoomIsSilenced) {
    // Its whole box lies left of the room: every frame it stops its word, so a word it starts
    // is stopped in the same frame. A picture inside the room stops nothing.
    const std::string content =
        fixture({{"rm_words", {{"obj_spell_bell", -200, 400}, {"obj_spell_bus", 640, 400}}}});
    const Trace t = run(content, "3 tap -200 400\n", frames(8));
    EXPECT_EQ(t.frames_of("stop_sound", "sound"),
              (std::vector<std::string>{"1:snd_bell", "2:snd_bell", "3:snd_bell", "3:snd_bell",
                                        "4:snd_bell", "5:snd_bell", "6:snd_bell", "7:snd_bell",
                                        "8:snd_bell"}));
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"7:snd_bell@0"});
    // In frame 7 the word starts (Timer 0) and is stopped after the Steps (Outside room).
    std::vector<std::string> frame7;
    for (const json& l : t.lines)
        if (l["frame"] == 7) frame7.push_back(l["event"]);
    EXPECT_EQ(frame7, (std::vector<std::string>{"sound", "stop_sound"}));
}

}  // namespace
}  // namespace tb::test
