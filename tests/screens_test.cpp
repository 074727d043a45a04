// The title screen, the category, close and navigation buttons, played through the replay
// driver in fixture rooms.
#include <algorithm>
#include <sstream>

#include "flow/activity_runs.h"
#include "flow/wiggle.h"
#include "support.h"

namespace tb::test {
namespace {

replay::ReplayOptions options(std::uint64_t n, std::string start_room = {},
                              std::vector<std::string> watch = {}) {
    replay::ReplayOptions o = frames(n, std::move(watch));
    o.start_room = std::move(start_room);
    return o;
}

// The trace lines of one frame, each as "event object-or-sound".
std::vector<std::string> events_in_frame(const Trace& t, long frame) {
    std::vector<std::string> out;
    for (const json& l : t.lines) {
        if (l["frame"].get<long>() != frame || l["event"] == "watch") continue;
        std::string s = l["event"].get<std::string>();
        if (l.contains("object")) s += " " + l["object"].get<std::string>();
        if (l.contains("sound")) s += " " + l["sound"].get<std::string>();
        if (l.contains("room")) s += " " + l["room"].get<std::string>();
        out.push_back(s);
    }
    return out;
}

std::string taps_at(const std::vector<int>& frames, const std::string& where) {
    std::string script;
    for (int f : frames) script += std::to_string(f) + " tap " + where + "\n";
    return script;
}

// --- The title screen.

std::string title_room(std::vector<Put> sleepers) {
    std::vector<Put> instances{{"obj_play_btn", 200, 650}, {"obj_sleep_zeee", 1000, 150}};
    instances.insert(instances.end(), sleepers.begin(), sleepers.end());
    return fixture({{"rm_title", instances}, {"rm_menu_01", {}}});
}

TEST(TitleScreen, TheTapWakesTheCharacterAndTheMenuOpensInFrame51) {
    const Trace t = run(title_room({{"obj_character_sleep", 900, 400}}), "1 tap 200 650\n",
                        options(80, {}, {"obj_play_btn"}));
    // In the frame of the tap, in this order: the sleeping character goes and the waking one
    // takes its place at once, the sleep picture goes, the click.
    EXPECT_EQ(
        events_in_frame(t, 1),
        (std::vector<std::string>{"destroy obj_character_sleep", "create obj_character_weak_up",
                                  "destroy obj_sleep_zeee", "sound snd_button"}));
    const auto created = t.of("create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["x"], 580);
    EXPECT_EQ(created[0]["y"], 543);
    EXPECT_EQ(created[0]["depth"], 0);
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"1:snd_button@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_title", "51:rm_menu_01"}));
    // The play button does not wiggle.
    const auto watched = t.of("watch");
    ASSERT_FALSE(watched.empty());
    for (const json& w : watched) {
        EXPECT_EQ(w["xscale"], 1);
        EXPECT_EQ(w["yscale"], 1);
    }
}

TEST(TitleScreen, TheMenuOpensFiftyFramesAfterTheLastTap) {
    struct Case {
        std::vector<int> taps;
        std::string menu;  // the frame and room of the change
    };
    const std::vector<Case> cases{
        {{1}, "51:rm_menu_01"},
        {{1, 30}, "80:rm_menu_01"},
        {{1, 30, 79}, "129:rm_menu_01"},
        {{1, 50}, "100:rm_menu_01"},  // in the frame before the timer would fire
    };
    for (const Case& c : cases) {
        const Trace t = run(title_room({{"obj_character_sleep", 900, 400}}),
                            taps_at(c.taps, "200 650"), options(200));
        EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_title", c.menu}));
        std::vector<std::string> clicks;
        for (int f : c.taps) clicks.push_back(std::to_string(f) + ":snd_button@0");
        EXPECT_EQ(t.sounds(true), clicks);
        // Later taps remove and create nothing: only one waking character ever.
        EXPECT_EQ(t.frames_of("create", "object"),
                  std::vector<std::string>{"1:obj_character_weak_up"});
        EXPECT_EQ(t.frames_of("destroy", "object"),
                  (std::vector<std::string>{"1:obj_character_sleep", "1:obj_sleep_zeee"}));
    }
}

TEST(TitleScreen, EverySleepingCharacterWakesAtTheOneFixedPlace) {
    const Trace t =
        run(title_room({{"obj_character_sleep", 900, 400}, {"obj_character_sleep", 400, 200}}),
            "1 tap 200 650\n", options(60));
    const auto created = t.of("create");
    ASSERT_EQ(created.size(), 2u);
    for (const json& c : created) {
        EXPECT_EQ(c["object"], "obj_character_weak_up");
        EXPECT_EQ(c["x"], 580);
        EXPECT_EQ(c["y"], 543);
    }
    EXPECT_EQ(t.frames_of("destroy", "object"),
              (std::vector<std::string>{"1:obj_character_sleep", "1:obj_character_sleep",
                                        "1:obj_sleep_zeee"}));
}

TEST(TitleScreen, APlayButtonAloneStillClicksAndOpensTheMenu) {
    const Trace t = run(fixture({{"rm_title", {{"obj_play_btn", 200, 650}}}, {"rm_menu_01", {}}}),
                        "1 tap 200 650\n", options(60));
    EXPECT_TRUE(t.of("create").empty());
    EXPECT_TRUE(t.of("destroy").empty());
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"1:snd_button@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_title", "51:rm_menu_01"}));
}

TEST(TitleScreen, TheSleepPicturePlaysAtOneTenthOfItsSpritesRate) {
    // A ten-frame animation, shown by the sleep picture and, for comparison, by the sleeping
    // character, which plays it at the sprite's own rate.
    json doc = json::parse(title_room({{"obj_character_sleep", 900, 400}}));
    doc["sprites"]["spr_box"]["pictures"] = json::array();
    for (int i = 0; i < 10; ++i) doc["sprites"]["spr_box"]["pictures"].push_back("f.svg");
    const Content content = load_fixture(doc.dump());
    std::ostringstream sink;
    replay::TraceRecorder platform(game_registry(), sink);
    Game game(game_registry(), content, Platform{platform, platform, platform}, 1, &platform);
    game.start();
    for (int f = 0; f < 25; ++f) game.run_frame();
    const KindId zeee = *game_registry().find_kind("obj_sleep_zeee");
    const KindId sleep = *game_registry().find_kind("obj_character_sleep");
    for (const Instance* inst : {game.first_instance(zeee), game.first_instance(sleep)})
        ASSERT_NE(inst, nullptr);
    EXPECT_DOUBLE_EQ(game.first_instance(zeee)->image_speed, 0.1);
    EXPECT_NEAR(game.first_instance(zeee)->image_index, 2.5, 1e-9);
    EXPECT_NEAR(game.first_instance(sleep)->image_index, 5, 1e-9);  // 25 frames, wrapped at 10
}

// --- The wiggling buttons: a category button for each activity run, the close, navigation and
// main close buttons.

// What a button does, as the button tables say.
struct ButtonCase {
    std::string object;
    std::string target;  // a room, or "next", "previous", "restart", "end"
};

// Each category button opens its run's first room.
std::vector<ButtonCase> button_cases() {
    std::vector<ButtonCase> cases;
    for (const flow::ActivityRun& run : flow::kActivityRuns)
        cases.push_back({std::string(run.button), std::string(run.first_room)});
    // In the order of the buttons' names.
    std::sort(cases.begin(), cases.end(),
              [](const ButtonCase& a, const ButtonCase& b) { return a.object < b.object; });
    cases.insert(cases.end(), {
                                  {"obj_close_btn_1", "rm_menu_01"},
                                  {"obj_close_btn_2", "rm_menu_02"},
                                  {"obj_close_btn_3", "rm_menu_03"},
                                  {"obj_menu_close", "rm_main_menu"},
                                  {"obj_next_btn", "next"},
                                  {"obj_previous_btn", "previous"},
                                  {"obj_restart_btn", "restart"},
                                  {"obj_main_close_btn", "end"},
                                  {"obj_close_btn_4", "rm_menu_04"},
                                  {"obj_menu_more_btn", "rm_menu_04"},
                                  {"obj_menu_back_btn", "rm_menu_03"},
                              });
    return cases;
}
const std::vector<ButtonCase> kButtonCases = button_cases();

// The wiggling buttons that leave the game, behind the parental gate (tested with the gate).
bool behind_the_gate(const std::string& object) {
    return object == "obj_parents_btn" || object == "obj_rating_btn" || object == "obj_share_btn";
}

// What happened to the room after the start: "frame:room", "frame:restart", "frame:end".
std::vector<std::string> room_changes(const Trace& t) {
    std::vector<std::string> out;
    for (const json& l : t.lines) {
        const long f = l["frame"].get<long>();
        if (l["event"] == "room" && f > 0)
            out.push_back(std::to_string(f) + ":" + l["room"].get<std::string>());
        if (l["event"] == "restart") out.push_back(std::to_string(f) + ":restart");
        if (l["event"] == "end") out.push_back(std::to_string(f) + ":end");
    }
    return out;
}

TEST(Buttons, EveryButtonActsOnceInFrame20AfterTwoClicks) {
    // Every wiggling button the game defines is a case here, but those behind the gate.
    for (std::size_t id = 0; id < game_registry().kind_count(); ++id) {
        const ObjectKind& kind = game_registry().at(static_cast<KindId>(id));
        if (kind.behaviour != &flow::kWiggleButton || behind_the_gate(kind.name)) continue;
        EXPECT_TRUE(std::any_of(kButtonCases.begin(), kButtonCases.end(),
                                [&](const ButtonCase& c) { return c.object == kind.name; }))
            << kind.name << " is not tested";
    }
    for (const ButtonCase& c : kButtonCases) {
        // The button's room stands between two others, with the target after them, so that
        // going to the target, to the next or to the previous room are told apart.
        std::vector<FixtureRoom> rooms{
            {"rm_before", {}}, {"rm_here", {{c.object, 640, 400}}}, {"rm_after", {}}};
        const bool go_to = c.target.rfind("rm_", 0) == 0;
        const std::string content = go_to ? fixture({rooms[0], rooms[1], rooms[2], {c.target, {}}})
                                          : fixture({rooms[0], rooms[1], rooms[2]});
        const Trace t = run(content, "1 tap 640 400\n6 tap 640 400\n", options(60, "rm_here"));
        EXPECT_EQ(t.sounds(true), (std::vector<std::string>{"1:snd_button@0", "6:snd_button@0"}))
            << c.object;
        const std::string expected = go_to                    ? "20:" + c.target
                                     : c.target == "next"     ? "20:rm_after"
                                     : c.target == "previous" ? "20:rm_before"
                                                              : "20:" + c.target;
        EXPECT_EQ(room_changes(t), std::vector<std::string>{expected}) << c.object;
    }
}

TEST(Buttons, EveryButtonIsDefinedAsAWigglingButton) {
    // Each stands in the room at rest, and its picture stretches tall in the frame of the tap.
    for (const ButtonCase& c : kButtonCases) {
        const Trace t = run(fixture({{"rm_here", {{c.object, 640, 400}}}}), "3 tap 640 400\n",
                            options(3, {}, {c.object}));
        const auto xs = t.frames_of("watch", "xscale");
        const auto ys = t.frames_of("watch", "yscale");
        EXPECT_EQ(xs, (std::vector<std::string>{"1:1", "2:1", "3:0.99"})) << c.object;
        EXPECT_EQ(ys, (std::vector<std::string>{"1:1", "2:1", "3:1.01"})) << c.object;
    }
}

TEST(Buttons, AtTheEndsOfTheRoomOrderTheGameStays) {
    const std::string last_order =
        fixture({{"rm_first", {}}, {"rm_last", {{"obj_next_btn", 640, 400}}}});
    const std::string first_order =
        fixture({{"rm_first", {{"obj_previous_btn", 640, 400}}}, {"rm_last", {}}});
    for (const auto& [content, start] :
         {std::pair{last_order, "rm_last"}, std::pair{first_order, "rm_first"}}) {
        // A tap, and one long after the first wiggle has ended.
        const Trace t = run(content, "1 tap 640 400\n40 tap 640 400\n",
                            options(120, start, {"obj_next_btn", "obj_previous_btn"}));
        EXPECT_TRUE(room_changes(t).empty()) << start;
        EXPECT_EQ(t.rooms(), std::vector<std::string>{std::string("0:") + start});
        EXPECT_EQ(t.sounds(true), (std::vector<std::string>{"1:snd_button@0", "40:snd_button@0"}))
            << start;
        // The game ran on to its last frame, with the button still in its room.
        EXPECT_EQ(t.lines.back()["frame"], 120) << start;
    }
}

TEST(Buttons, NextInTheLastRoomOfARunFollowsTheRoomOrder) {
    const std::string content = fixture(
        {{"rm_find_room_01", {}},
         {"rm_find_room_50", {{"obj_next_btn", 1100, 100}, {"obj_alphabet_main_a", 400, 300}}},
         {"rm_after_the_run", {}}});
    const Trace next = run(content, "1 tap 1100 100\n", options(150, "rm_find_room_50"));
    EXPECT_EQ(room_changes(next), std::vector<std::string>{"20:rm_after_the_run"});
    // A right answer in the same room goes back to the run's first room.
    const Trace answered = run(content, "1 tap 400 300\n", options(150, "rm_find_room_50"));
    EXPECT_EQ(room_changes(answered), std::vector<std::string>{"110:rm_find_room_01"});
}

TEST(Buttons, TheButtonTappedFirstActsFirst) {
    const std::string content =
        fixture({{"rm_here", {{"obj_close_btn_1", 300, 400}, {"obj_close_btn_2", 900, 400}}},
                 {"rm_menu_01", {}},
                 {"rm_menu_02", {}}});
    const Trace t = run(content, "1 tap 900 400\n4 tap 300 400\n", options(60));
    EXPECT_EQ(room_changes(t), std::vector<std::string>{"20:rm_menu_02"});
    EXPECT_EQ(t.sounds(true), (std::vector<std::string>{"1:snd_button@0", "4:snd_button@0"}));
}

TEST(Buttons, AButtonWinsOverAWaitingCelebrationOnlyIfItActsFirst) {
    // The right answer is tapped in frame 1; its celebration changes room in frame 110.
    struct Case {
        int close_tap;
        std::string change;
    };
    const std::vector<Case> cases{
        {50, "69:rm_menu_01"},
        {90, "109:rm_menu_01"},
        {91, "110:rm_next"},  // the same frame: the celebration's timer fires first
        {95, "110:rm_next"},
    };
    const std::string content = fixture(
        {{"rm_question", {{"obj_alphabet_main_a", 400, 300}, {"obj_close_btn_1", 1100, 100}}},
         {"rm_next", {}},
         {"rm_menu_01", {}}});
    for (const Case& c : cases) {
        const Trace t =
            run(content, "1 tap 400 300\n" + std::to_string(c.close_tap) + " tap 1100 100\n",
                options(200));
        EXPECT_EQ(room_changes(t), std::vector<std::string>{c.change}) << "tap in " << c.close_tap;
    }
}

TEST(Buttons, MainCloseEndsTheGameOnce) {
    const Trace t = run(fixture({{"rm_main_menu", {{"obj_main_close_btn", 640, 400}}}}),
                        "1 tap 640 400\n6 tap 640 400\n15 tap 640 400\n", options(100));
    EXPECT_EQ(t.sounds(true),
              (std::vector<std::string>{"1:snd_button@0", "6:snd_button@0", "15:snd_button@0"}));
    EXPECT_EQ(t.frames_of("end", "event"), std::vector<std::string>{"20:end"});
    // Nothing runs after the end.
    EXPECT_EQ(t.lines.back()["event"], "end");
}

// --- Restarting a room.

std::string question_with_restart() {
    return fixture({{"rm_question",
                     {{"obj_alphabet_main_a", 400, 300},
                      {"obj_restart_btn", 1100, 100},
                      {"obj_find_alphabet_title_a", 640, 700}}},
                    {"rm_next", {}}});
}

TEST(Restart, CancelsAWigglingRightAnswer) {
    // The restart is tapped first and acts in frame 20, before the answer's wiggle (tapped in
    // frame 5) would end in frame 24.
    const Trace t = run(question_with_restart(), "1 tap 1100 100\n5 tap 400 300\n",
                        options(200, {}, {"obj_alphabet_main_a"}));
    EXPECT_EQ(room_changes(t), std::vector<std::string>{"20:restart"});
    EXPECT_TRUE(t.of("destroy").empty());
    EXPECT_TRUE(t.of("create").empty());
    // The answer stands again at rest, unanswered.
    for (const json& w : t.of("watch")) {
        if (w["frame"].get<long>() <= 20) continue;
        EXPECT_EQ(w["xscale"], 1);
        EXPECT_EQ(w["yscale"], 1);
    }
    // The prompt speaks again, 10 frames after the restart.
    EXPECT_EQ(t.sounds(true),
              (std::vector<std::string>{"1:snd_button@0", "10:snd_lets_find_the_letter@1",
                                        "30:snd_lets_find_the_letter@1", "105:snd_a@1"}));
}

TEST(Restart, CancelsAWaitingCelebrationAndTheQuestionCanBeAnsweredAgain) {
    // Answered in frame 1 (celebration from frame 20, due to change room in frame 110); the
    // restart tapped in frame 30 acts in frame 49.
    const Trace t = run(question_with_restart(), "1 tap 400 300\n30 tap 1100 100\n60 tap 400 300\n",
                        options(300));
    // The restart, then the answer of frame 60 celebrates anew: room change 110 frames later.
    EXPECT_EQ(room_changes(t), (std::vector<std::string>{"49:restart", "169:rm_next"}));
    EXPECT_EQ(
        t.frames_of("create", "object"),
        (std::vector<std::string>{"20:obj_particle_controller", "79:obj_particle_controller"}));
    // The praise voice of frame 20 is not stopped; the prompt's pending second sound (due in
    // frame 85) goes with the room, and the prompt starts again in frame 59.
    EXPECT_TRUE(t.of("stop_sound").empty());
    std::vector<std::string> prompt;
    for (const std::string& s : t.sounds(true))
        if (s.find("snd_lets_find_the_letter") != std::string::npos ||
            s.find(":snd_a@") != std::string::npos)
            prompt.push_back(s);
    EXPECT_EQ(prompt, (std::vector<std::string>{"10:snd_lets_find_the_letter@1",
                                                "59:snd_lets_find_the_letter@1", "134:snd_a@1"}));
}

}  // namespace
}  // namespace tb::test
