// Monkey play over the whole game, and the rules it checks: each rule is broken on purpose once,
// to show that the checker sees it, and kept in a control case, to show that the game as it is
// keeps it.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "flow/celebration.h"
#include "flow/wiggle.h"
#include "replay/monkey.h"
#include "support.h"

namespace tb::test {
namespace {

using replay::InvariantChecker;
using replay::TraceRecorder;

TEST(MonkeyPlay, BoundedRunOverTheWholeGameBreaksNoRule) {
    replay::MonkeyOptions options;
    options.frames = 80000;
    options.seed = 11;
    options.jump_every = 80;  // about a thousand jumps: every room at least twice
    std::ostringstream unused;
    const auto report = replay::run_monkey(game_registry(), builtin_content(), options, unused);
    ASSERT_FALSE(report.violation)
        << "frame " << report.violation->frame << ", room " << report.violation->room << ": "
        << report.violation->rule << ": " << report.violation->detail;
    EXPECT_EQ(report.frames, options.frames);
    EXPECT_EQ(report.rooms_visited(), builtin_content().rooms.size());
    EXPECT_TRUE(unused.str().empty()) << "no trace unless asked for";
    // It did every kind of thing a child does, and the game answered.
    const auto& c = report.counts;
    const std::vector<std::pair<const char*, std::uint64_t>> done{
        {"taps", c.taps},
        {"matching drags", c.matches},
        {"other drags", c.drags},
        {"slides", c.slides},
        {"stray releases", c.stray_releases},
        {"long holds", c.holds},
        {"bursts", c.bursts},
        {"typed Ad events", c.ad_events},
        {"Ad events without type", c.untyped_ad_events},
        {"orientation changes", c.orientations},
        {"SDK answers", c.sdk_answers},
        {"sweeps", c.sweeps}};
    for (const auto& [what, n] : done) EXPECT_GT(n, 0u) << what;
    EXPECT_GT(report.seen.celebrations, 50u);
    EXPECT_GT(report.seen.timers, 1000u);
    EXPECT_GT(report.launches, 1u) << "the main close button was found and the game restarted";
}

// Where the monkey's finger is after each of `frames` frames in an empty room, where nothing the
// game does feeds back into what the monkey chooses.
std::vector<std::pair<double, double>> finger_places(std::uint64_t seed, std::uint64_t frames) {
    static const Content content = load_fixture(fixture({{"rm_empty", {}}}));
    std::ostringstream nowhere;
    TraceRecorder platform(game_registry(), nowhere);
    replay::MonkeyOptions options;
    options.seed = seed;
    options.jump_every = 0;
    replay::Monkey monkey(options);
    Game game(game_registry(), content, Platform{platform, platform, platform}, 1, &platform);
    platform.attach(game);
    game.start();
    std::vector<std::pair<double, double>> places;
    for (std::uint64_t f = 1; f <= frames; ++f) {
        monkey.before_frame(game, platform, f);
        game.run_frame();
        const std::pair place{game.pointer_x(), game.pointer_y()};
        const bool moved = places.empty() ? place != std::pair{0.0, 0.0} : place != places.back();
        if (moved) places.push_back(place);
    }
    return places;
}

TEST(MonkeyPlay, EachSeedPlaysAGameOfItsOwn) {
    // Two seeds that are not a few draws of one stream apart: no place one finger lands on
    // (a random point in the room, exact to the last bit) is ever a place of the other.
    for (const auto& [a, b] : {std::pair{3, 7}, std::pair{1, 2}, std::pair{5, 6}}) {
        const auto first = finger_places(a, 20000), second = finger_places(b, 20000);
        ASSERT_GT(first.size(), 100u);
        std::size_t shared = 0;
        for (const auto& p : second)
            shared += std::find(first.begin(), first.end(), p) != first.end();
        EXPECT_EQ(shared, 0u) << "seeds " << a << " and " << b << " share " << shared << " of "
                              << second.size() << " places";
    }
    EXPECT_EQ(finger_places(3, 500), finger_places(3, 500));
}

TEST(MonkeyPlay, WritesTheTraceWhenAsked) {
    replay::MonkeyOptions options;
    options.frames = 3000;
    options.trace = true;
    std::ostringstream out;
    const auto report = replay::run_monkey(game_registry(), builtin_content(), options, out);
    EXPECT_FALSE(report.violation);
    std::istringstream in(out.str());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(json::parse(first)["room"], "rm_title");
}

// --- The checker, on a small room of its own.

// A platform that records into a string, and a checker in front of it, on one game.
struct Checked {
    explicit Checked(const std::string& content_json)
        : content(load_fixture(content_json)),
          recorder(game_registry(), out),
          checker(game_registry(), content, recorder, recorder),
          game(game_registry(), content, Platform{checker, recorder, recorder}, 1, &checker) {
        recorder.attach(game);
        checker.attach(game);
        game.start();
    }
    void frames(int n) {
        for (int i = 0; i < n && !checker.violation(); ++i) {
            checker.begin_frame(++frame);
            game.run_frame();
        }
    }
    Instance& first(const std::string& object) {
        const KindId kind = *game_registry().find_kind(object);
        for (const auto& owned : game.instances())
            if (owned->alive && owned->kind == kind) return *owned;
        throw std::logic_error("no " + object);
    }
    void tap(double x, double y) {
        game.queue_pointer({PointerAction::Press, x, y});
        game.queue_pointer({PointerAction::Release, x, y});
    }
    std::string broken() const { return checker.violation() ? checker.violation()->rule : ""; }

    Content content;
    std::ostringstream out;
    TraceRecorder recorder;
    InvariantChecker checker;
    Game game;
    std::uint64_t frame = 0;
};

// A picture board of one shadow, a button that wiggles, a right answer, and the sound list.
std::string board_room(bool with_praise_sounds = true) {
    json doc = json::parse(fixture({{"rm_find_room_01",
                                     {{"obj_ant_color", 200, 600},
                                      {"obj_ant_shadow", 800, 300},
                                      {"obj_restart_btn", 1200, 80},
                                      {"obj_apple_main", 600, 600}}},
                                    {"rm_find_room_02", {{"obj_previous_btn", 70, 70}}}}));
    doc["sounds"]["snd_button"] = "snd_button.mp3";
    if (with_praise_sounds)
        for (const auto& name : flow::kPraiseVoices) doc["sounds"][std::string(name)] = "x.mp3";
    return doc.dump();
}

struct FaultCase {
    const char* name;
    std::function<void(Checked&)> fault;  // null: the control, the game as it is
    const char* rule;                     // the rule the checker names, "" for none
};

TEST(InvariantChecker, SeesEachRuleBrokenAndNothingWhenTheGameKeepsThem) {
    const std::vector<FaultCase> cases{
        {"control: drags, taps, a celebration and its room change",
         [](Checked& c) {
             c.game.queue_pointer({PointerAction::Press, 200, 600});
             c.frames(1);
             c.game.queue_pointer({PointerAction::Move, 800, 300});
             c.frames(1);
             c.game.queue_pointer({PointerAction::Release, 800, 300});
             c.frames(1);
             c.tap(600, 600);
             c.frames(150);
             // The board was completed and the celebration moved the game on.
             EXPECT_EQ(c.game.room().name, "rm_find_room_02");
             EXPECT_EQ(c.checker.seen().celebrations, 2u);
         },
         ""},
        {"a piece left off its start while not held",
         [](Checked& c) {
             c.frames(1);
             // As if the Step had forgotten to put it back.
             c.first("obj_ant_color").x += 5;
             c.checker.steps_done(c.game);
         },
         "a piece not held stands at its start"},
        {"a held piece away from its start is fine",
         [](Checked& c) {
             c.game.queue_pointer({PointerAction::Press, 200, 600});
             c.frames(1);
             c.game.queue_pointer({PointerAction::Move, 400, 400});
             c.frames(5);
         },
         ""},
        {"a wiggle that ended short of scale 1",
         [](Checked& c) {
             c.tap(1200, 80);
             c.frames(3);
             Instance& button = c.first("obj_restart_btn");
             auto& w = button.var<flow::WiggleVars>();
             w.wiggle = false;
             w.wiggles = 0;
             c.checker.steps_done(c.game);
         },
         "a wiggle ends at scale 1"},
        {"a timer of an instance removed in this room",
         [](Checked& c) {
             c.frames(1);
             Instance& answer = c.first("obj_apple_main");
             c.game.remove(answer);
             c.checker.timer_firing(c.game, answer, 0);
         },
         "no timer of a removed instance fires"},
        {"a timer of an instance that went with its room",
         [](Checked& c) {
             c.frames(1);
             const Instance left_behind = c.first("obj_restart_btn");
             c.game.go_to_index(1);
             c.frames(1);
             // Alive as far as the copy knows, but its room has gone.
             c.checker.timer_firing(c.game, left_behind, 1);
         },
         "no timer of a removed instance fires"},
        {"two room changes in one frame",
         [](Checked& c) {
             c.checker.begin_frame(++c.frame);
             c.checker.room_entered(c.game);
             c.checker.room_restarted(c.game);
         },
         "one room change per frame"},
        {"more instances than the content can lead to",
         [](Checked& c) {
             c.frames(1);
             const KindId dummy = *game_registry().find_kind("obj_ant_dummy");
             // The content can lead to six: its four placements, and one more each for the
             // shadow and the answer, whose Destroy leaves something behind. Four dummies
             // from nowhere make eight.
             for (int i = 0; i < 4; ++i) c.game.create(dummy, 10, 10, 1);
             c.frames(1);
         },
         "instances stay bounded"},
        {"a sound that is not in the sound list",
         [](Checked& c) { c.checker.play(*game_registry().find_sound("snd_cow"), 0); },
         "only listed sounds play"},
    };
    for (const FaultCase& fc : cases) {
        Checked c(board_room());
        fc.fault(c);
        EXPECT_EQ(c.broken(), fc.rule)
            << fc.name << ": " << (c.checker.violation() ? c.checker.violation()->detail : "");
    }
}

TEST(InvariantChecker, ACelebrationThatCannotChangeTheRoomIsCaught) {
    // In a room that is the last of the order and ends no run, the celebration's move to the next
    // room is ignored: it stands for ever, and every further release on its board adds another.
    Checked c(fixture({{"rm_lone", {{"obj_apple_main", 600, 600}}}}));
    c.tap(600, 600);
    c.frames(200);
    ASSERT_TRUE(c.checker.violation());
    EXPECT_EQ(c.checker.violation()->rule, "instances stay bounded");
    // The answer acts in frame 20 and its celebration is created then; 91 frames later it still
    // stands.
    EXPECT_EQ(c.checker.violation()->game_frame, 20u + 91u);
    EXPECT_EQ(c.checker.violation()->room, "rm_lone");
}

TEST(InvariantChecker, APraiseVoiceMissingFromTheSoundListIsCaught) {
    Checked c(board_room(/*with_praise_sounds=*/false));
    c.tap(600, 600);
    c.frames(30);
    ASSERT_TRUE(c.checker.violation());
    EXPECT_EQ(c.checker.violation()->rule, "only listed sounds play");
    EXPECT_NE(c.checker.violation()->detail.find("snd_"), std::string::npos);
}

TEST(InvariantChecker, CountsRoomVisits) {
    Checked c(board_room());
    c.game.go_to_index(1);
    c.frames(1);
    EXPECT_EQ(c.checker.visits(), (std::vector<std::uint64_t>{1, 1}));
    EXPECT_FALSE(c.checker.violation());
}

// --- The two runtime hooks the monkey uses.

TEST(RuntimeForDrivers, GoToIndexChangesRoomAtTheEndOfTheFrameAndIgnoresPlacesNotInTheOrder) {
    struct Case {
        std::vector<int> asked;
        int room_after;
    };
    for (const Case& k :
         {Case{{1}, 1}, Case{{2, 1}, 2}, Case{{3}, 0}, Case{{-1}, 0}, Case{{-1, 1}, 1}}) {
        Checked c(fixture({{"rm_a", {}}, {"rm_b", {}}, {"rm_c", {}}}));
        for (int room : k.asked) c.game.go_to_index(room);
        EXPECT_EQ(c.game.room_index(), 0) << "not before the frame has run";
        c.frames(1);
        EXPECT_EQ(c.game.room_index(), k.room_after) << "first asked " << k.asked.front();
    }
}

TEST(RuntimeForDrivers, TheObserverHearsEachTimerBeforeItsHandler) {
    struct Timers final : Observer {
        std::vector<std::string> heard;
        void timer_firing(const Game& game, const Instance& inst, int timer) override {
            heard.push_back(std::to_string(game.frame()) + ":" + game.kind_of(inst).name + ":" +
                            std::to_string(timer));
        }
    } timers;
    const Content content =
        load_fixture(fixture({{"rm_title", {{"obj_play_btn", 400, 400}}}, {"rm_menu_01", {}}}));
    std::ostringstream out;
    TraceRecorder recorder(game_registry(), out);
    Game game(game_registry(), content, Platform{recorder, recorder, recorder}, 1, &timers);
    game.start();
    game.queue_pointer({PointerAction::Press, 400, 400});
    game.queue_pointer({PointerAction::Release, 400, 400});
    for (int i = 0; i < 60; ++i) game.run_frame();
    // The play button's tap sets Timer 0 to 50: it fires in frame 51, and the menu follows.
    EXPECT_EQ(timers.heard, std::vector<std::string>{"51:obj_play_btn:0"});
    EXPECT_EQ(game.room().name, "rm_menu_01");
}

}  // namespace
}  // namespace tb::test
