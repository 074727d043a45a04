// The say-again button: the room's question said again after a tap, after a wait with nothing
// pressed and after a full-screen ad; and the word of a spelling room after its question.
#include "support.h"

namespace tb::test {
namespace {

// The button stands at (100, 100); an empty spot at (700, 700).
const Put kButton{"obj_say_again_btn", 100, 100};
constexpr const char* kTapButton = " tap 100 100\n";
constexpr const char* kPressElsewhere = " tap 700 700\n";

// A room with a prompt (no picture), the button and whatever else is given.
std::string room_with(const std::string& prompt, std::vector<Put> more = {}) {
    FixtureRoom room{"rm_question", {{prompt, 640, 90, ""}, kButton}};
    for (Put& p : more) room.instances.push_back(std::move(p));
    return fixture({room});
}

std::vector<std::string> sounds_between(const Trace& t, long from, long to) {
    std::vector<std::string> out;
    for (const json& l : t.of("sound")) {
        const long f = l["frame"].get<long>();
        if (f >= from && f <= to)
            out.push_back(std::to_string(f) + ":" + l["sound"].get<std::string>() + "@" +
                          std::to_string(l["priority"].get<int>()));
    }
    return out;
}

std::string at(int frame, const char* line) {
    return std::to_string(frame) + line;
}

TEST(SayAgain, ATapInAFindTheNumberRoomSaysTheQuestionAgainAfterTheWiggle) {
    // The room's prompt says its question at 10 and 75; the tap comes at 200, the wiggle's
    // action runs in its 20th frame, 219, and the question starts again there.
    const Trace t = run_builtin(at(200, " tap @obj_say_again_btn\n"), [] {
        auto o = frames(400);
        o.start_room = "rm_find_room_07";
        return o;
    }());
    EXPECT_EQ(
        sounds_between(t, 1, 400),
        (std::vector<std::string>{"10:snd_lets_find_the_number@1", "75:snd_7@1", "200:snd_button@0",
                                  "219:snd_lets_find_the_number@1", "284:snd_7@1"}));
    // Every sound of the question is stopped before it starts again.
    EXPECT_EQ(t.frames_of("stop_sound", "sound"),
              (std::vector<std::string>{"219:snd_lets_find_the_number", "219:snd_7"}));
}

TEST(SayAgain, InEveryActivityRoomATapSaysTheRoomsOwnStartAgainWithItsGaps) {
    // Whatever a room says when it starts (its question, and the word in a spelling room) is
    // what a tap says again after the wiggle, sound for sound and gap for gap. (A colour room
    // also clicks as it is created, at frame 0: that is no part of its question.)
    const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    const KindId button = *game_registry().find_kind("obj_say_again_btn");
    int rooms = 0;
    for (const Room& room : content.rooms) {
        bool has_button = false;
        for (const Placement& p : room.instances) has_button = has_button || p.kind == button;
        if (!has_button) continue;
        ++rooms;
        auto o = frames(700);
        o.start_room = room.name;
        const Trace t = run_builtin(at(400, " tap @obj_say_again_btn\n"), o);
        std::vector<std::pair<long, std::string>> start, again;
        for (const json& l : t.of("sound")) {
            const long f = l["frame"].get<long>();
            if (f >= 700) break;
            const std::string name = l["sound"].get<std::string>();
            if (f > 0 && f < 400)
                start.emplace_back(f, name);
            else if (f > 400)
                again.emplace_back(f, name);
        }
        ASSERT_FALSE(start.empty()) << room.name << " says nothing when it starts";
        // The wiggle's action runs at 419.
        const long shift = 419 - start.front().first;
        for (auto& said : start) said.first += shift;
        EXPECT_EQ(again, start) << room.name;
    }
    EXPECT_GT(rooms, 0);
}

struct TapCase {
    std::string prompt;
    std::vector<Put> more;
    std::vector<std::string> again;  // what the action at 219 says, with frames
};

TEST(SayAgain, ATapSaysEveryKindOfQuestionWithItsOwnGaps) {
    const std::vector<TapCase> cases{
        {"obj_find_alphabet_title_b", {}, {"219:snd_lets_find_the_letter@1", "294:snd_b@1"}},
        {"obj_c_is_for", {}, {"219:snd_c@1", "259:snd_is_for@1"}},
        {"obj_find_orange_color_bus",
         {},
         {"219:snd_select_the@1", "274:snd_orange_colour@1", "334:snd_bus@1"}},
        {"obj_how_many_jellyfsh",
         {},
         {"219:snd_how_many@1", "254:snd_Jellyfish@1", "314:snd_you_see_on_the_screen@1"}},
        {"obj_find_the_biggest", {}, {"219:snd_find_the_biggest_one@1"}},
        // In a spelling room the word picture's word follows the question, as when it is tapped.
        {"obj_spell_the_word",
         {{"obj_spell_obj_cow", 300, 400}},
         {"219:snd_spell_the_word@1", "309:snd_cup@0"}},
        {"obj_spell_missing_title",
         {{"obj_spell_fox", 300, 400}},
         {"219:snd_fill_the_missing_letter@1", "309:snd_fox@0"}},
    };
    for (const TapCase& c : cases) {
        const Trace t = run(room_with(c.prompt, c.more), at(200, kTapButton), frames(400));
        EXPECT_EQ(sounds_between(t, 219, 400), c.again) << c.prompt;
    }
}

TEST(SayAgain, ARoomWithoutAQuestionOnlyClicksAndWiggles) {
    const Trace t = run(fixture({{"rm_quiet", {kButton}}}), at(5, kTapButton) + at(40, kTapButton),
                        frames(2000));
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"5:snd_button", "40:snd_button"}));
}

TEST(SayAgain, ASecondTapWhileTheQuestionIsSaidAgainStopsTheFirstCopy) {
    // First copy: 219 and 284. The second tap at 240 comes between its sounds: the first copy's
    // number is not said, the sounds are stopped when the second wiggle ends, at 259, and the
    // question starts again there.
    const Trace t = run(room_with("obj_find_num_title_7"),
                        at(200, kTapButton) + at(240, kTapButton), frames(500));
    EXPECT_EQ(sounds_between(t, 200, 500),
              (std::vector<std::string>{"200:snd_button@0", "219:snd_lets_find_the_number@1",
                                        "240:snd_button@0", "259:snd_lets_find_the_number@1",
                                        "324:snd_7@1"}));
    EXPECT_EQ(t.frames_of("stop_sound", "sound"),
              (std::vector<std::string>{"219:snd_lets_find_the_number", "219:snd_7",
                                        "259:snd_lets_find_the_number", "259:snd_7"}));
}

TEST(SayAgain, EachTapWiggles) {
    // The button is ready again after each action: a later tap wiggles again, 20 frames long.
    const Trace t =
        run(room_with("obj_find_the_biggest"), at(200, kTapButton) + at(300, kTapButton),
            frames(400, {"obj_say_again_btn"}));
    std::vector<std::string> stretched;
    for (const json& w : t.of("watch"))
        if (w["yscale"].get<double>() > 1.045)
            stretched.push_back(std::to_string(w["frame"].get<long>()));
    EXPECT_EQ(stretched, (std::vector<std::string>{"204", "304"}));
    EXPECT_EQ(sounds_between(t, 201, 400),
              (std::vector<std::string>{"219:snd_find_the_biggest_one@1", "300:snd_button@0",
                                        "319:snd_find_the_biggest_one@1"}));
}

// The question of Find the number 7 (last sound at 75 at the room's start), said at `from`.
std::vector<std::string> number_question(int from) {
    return {std::to_string(from) + ":snd_lets_find_the_number@1",
            std::to_string(from + 65) + ":snd_7@1"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct WaitCase {
    const char* what;
    std::string script;
    int delay;
    std::vector<std::string> said;  // the question's sounds after the room's own, to frame 5000
};

TEST(SayAgain, WithNothingPressedTheQuestionComesAgainTwiceAtMost) {
    const std::vector<WaitCase> cases{
        // 15 s after the last sound started (75 + 900), then 15 s after that copy's last sound
        // (1040 + 900), and no more.
        {"nothing pressed", "", 900, joined({number_question(975), number_question(1940)})},
        {"the wait is off", "", 0, {}},
        {"a 10 s wait", "", 600, joined({number_question(675), number_question(1340)})},
        // A press starts the wait again from the press.
        {"a press at 500", at(500, kPressElsewhere), 900,
         joined({number_question(1400), number_question(2365)})},
        // After two unanswered copies a press lets the wait say it twice more.
        {"a press after two copies", at(2500, kPressElsewhere), 900,
         joined({number_question(975), number_question(1940), number_question(3400),
                 number_question(4365)})},
        // A press while a copy is said: the wait runs from that copy's last sound.
        {"a press between the sounds of a copy", at(1000, kPressElsewhere), 900,
         joined({number_question(975), number_question(1940), number_question(2905)})},
    };
    for (const WaitCase& c : cases) {
        auto options = frames(5000);
        options.say_again_delay = c.delay;
        const Trace t = run(room_with("obj_find_num_title_7"), c.script, options);
        std::vector<std::string> said;
        for (const std::string& s : sounds_between(t, 76, 5000))
            if (s.find("snd_button") == std::string::npos) said.push_back(s);
        EXPECT_EQ(said, c.said) << c.what;
    }
}

TEST(SayAgain, APressOnAnotherPictureAlsoStartsTheWaitAgain) {
    // A wrong answer under the finger: it shakes and says "no", and the wait starts from there.
    auto options = frames(1500);
    const Trace t = run(room_with("obj_find_num_title_7", {{"obj_alphabet_dump_a", 500, 400}}),
                        at(300, " tap 500 400\n"), options);
    EXPECT_EQ(sounds_between(t, 76, 1500), joined({{"300:snd_no@0"}, number_question(1200)}));
}

TEST(SayAgain, TheWaitSaysNothingDuringACelebration) {
    // The right answer is tapped at 140 (the wait then ends at 200) and celebrates from 159;
    // the celebration changes room at 249, and the next room's question starts at 259.
    auto options = frames(400);
    options.say_again_delay = 60;
    const std::string content = fixture(
        {{"rm_question",
          {{"obj_find_num_title_7", 640, 90, ""}, kButton, {"obj_alphabet_main_a", 500, 400}}},
         {"rm_next", {{"obj_find_num_title_8", 640, 90, ""}}}});
    const Trace t = run(content, at(140, " tap 500 400\n"), options);
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_question", "249:rm_next"}));
    for (const std::string& s : sounds_between(t, 141, 249))
        EXPECT_EQ(s.find("snd_lets_find_the_number"), std::string::npos) << s;
}

TEST(SayAgain, ASpellingRoomSaysItsWordAfterTheQuestionAtItsStart) {
    const Trace fixture_trace =
        run(room_with("obj_spell_the_word", {{"obj_spell_cat", 300, 400}}), "", frames(300));
    EXPECT_EQ(fixture_trace.sounds(true),
              (std::vector<std::string>{"10:snd_spell_the_word@1", "100:snd_cat@0"}));
    // The game's own rooms, one of each spelling run.
    for (const auto& [room, question, word] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"rm_spell_ant", "snd_spell_the_word", "snd_ant"},
             {"rm_spell_missing_fox", "snd_fill_the_missing_letter", "snd_fox"}}) {
        auto o = frames(300);
        o.start_room = room;
        const Trace t = run_builtin("", o);
        EXPECT_EQ(t.sounds(true),
                  (std::vector<std::string>{"10:" + question + "@1", "100:" + word + "@0"}))
            << room;
    }
}

struct AdCase {
    const char* what;
    std::string script;
    std::vector<std::string> said;  // the question's sounds from frame 76 to 400
};

TEST(SayAgain, AFullScreenAdThatWentOrNeverCameHasTheQuestionSaidAgain) {
    const auto ad = [](int frame, const char* type) {
        return std::to_string(frame) + " ad {\"type\":\"" + type + "\"}\n";
    };
    const std::vector<AdCase> cases{
        {"dismissed", ad(200, "interstitial_dismissed"), number_question(200)},
        {"show failed", ad(200, "interstitial_show_failed"), number_question(200)},
        {"another result", ad(200, "interstitial_loaded"), {}},
        {"no type", "200 ad {\"n\":1}\n", {}},
        // Before the room's question has begun it is still to come whole: nothing more.
        {"before the question", ad(5, "interstitial_dismissed"), {}},
        // While the room's question is said: once it is said, after a pause.
        {"during the question", ad(40, "interstitial_dismissed"), number_question(165)},
    };
    for (const AdCase& c : cases) {
        const Trace t = run(room_with("obj_find_num_title_7"), c.script, frames(400));
        EXPECT_EQ(sounds_between(t, 76, 400), c.said) << c.what;
        EXPECT_EQ(t.frames_of("stop_sound", "sound").size(), c.said.empty() ? 0u : 2u) << c.what;
    }
}

}  // namespace
}  // namespace tb::test
