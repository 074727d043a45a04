// The runtime's rules, with small test objects of their own.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/load.h"
#include "runtime/game.h"
#include "runtime/null_platform.h"

namespace tb {
namespace {

// Runs a real Game over three small rooms and checks the order in which events reach its objects.
// The behaviours append a line per event to g_log, which the tests share, so a test clears it once
// the lines it doesn't want have been written. A test starts the game, queues pointer input, runs
// frames and compares the log. The expected lines name instances by id, so they depend on the
// order of the instances in content().
std::vector<std::string> g_log;

class Quiet final : public NullPlatform {
  public:
    void play(SoundId s, int) override { g_log.push_back("play " + std::to_string(s)); }
};

struct Names {
    KindId logger, victim, remover, mover, keeper;
    RoomRef a, b, c;
};
// Filled while test_registry() builds its registry. The behaviours read it when their events run,
// so the registry has to exist before a Game starts.
Names g_names;

// The id tells apart two instances of one kind, as in "obj_logger#2" and "obj_logger#3".
std::string tag(Game& g, const Instance& i) {
    return g.kind_of(i).name + "#" + std::to_string(i.id);
}

// Logs every event it gets; Create sets Timer 0 to 2.
const Behaviour kLogger{
    .create =
        [](Game& g, Instance& s) {
            g_log.push_back("create " + tag(g, s));
            // Set to 2 in Create, the timer stands at 1 after frame 1 and fires in frame 2.
            g.set_timer(s, 0, 2);
        },
    .step = [](Game& g, Instance& s) { g_log.push_back("step " + tag(g, s)); },
    .timer0 = [](Game& g, Instance& s) { g_log.push_back("timer0 " + tag(g, s)); },
    .press = [](Game& g, Instance& s) { g_log.push_back("press " + tag(g, s)); },
    .release = [](Game& g, Instance& s) { g_log.push_back("release " + tag(g, s)); },
    .pointer_leave = [](Game& g, Instance& s) { g_log.push_back("leave " + tag(g, s)); },
    .destroy = [](Game& g, Instance& s) { g_log.push_back("destroy " + tag(g, s)); },
};

// Destroy reports whether it still counts and where it stands.
const Behaviour kVictim{
    .destroy =
        [](Game& g, Instance& s) {
            // An instance no longer counts while its own Destroy runs. The victim at 500 still
            // finds the one at 520, whose box spans 470 to 570, so it logs 1 and 1; the second
            // finds none and logs 0 and 0.
            g_log.push_back("victim destroy at " + std::to_string(int(s.x)) + " exists " +
                            std::to_string(g.exists(g_names.victim)) + " point " +
                            std::to_string(g.point_in(g_names.victim, s.x, s.y, nullptr)));
        },
};

// On Release removes every victim, then itself, then asks for two different rooms.
const Behaviour kRemover{
    .release =
        [](Game& g, Instance& s) {
            // Each victim's Destroy has run by the time this returns, so the next line logs 0.
            g.remove_all(g_names.victim);
            g_log.push_back("after remove_all exists " + std::to_string(g.exists(g_names.victim)));
            g.remove(s);
            // The handler may go on using s after removing it: Destroy has already run and alive
            // is false, but the instance can still be read.
            g_log.push_back("remover goes on, alive " + std::to_string(s.alive));
            // This only records a request. The room changes at the end of the frame, after the
            // Steps, and the second request does not replace the first.
            g.go_to(g_names.b);
            g.go_to(g_names.c);
        },
    .destroy = [](Game&, Instance&) { g_log.push_back("remover destroy"); },
};

// A persistent object that counts its Creates.
const Behaviour kKeeper{
    .create = [](Game&, Instance&) { g_log.push_back("keeper create"); },
};

// Built on the first call and shared from then on, so the ids in g_names hold for the content and
// for every game alike.
const Registry& test_registry() {
    static const Registry r = [] {
        Registry reg;
        g_names.logger = reg.define("obj_logger", kLogger);
        g_names.victim = reg.define("obj_victim", kVictim);
        g_names.remover = reg.define("obj_remover", kRemover);
        // The last argument makes the keeper persistent, so it outlives a change of room.
        g_names.keeper = reg.define("obj_keeper", kKeeper, nullptr, true);
        g_names.a = reg.room("rm_a");
        g_names.b = reg.room("rm_b");
        g_names.c = reg.room("rm_c");
        return reg;
    }();
    return r;
}

// Ids follow the order of this list: in rm_a the keeper is 1, the loggers 2 and 3, the victims 4
// and 5, the remover 6. The boxes are 100 wide around their centre, so the loggers span 50 to 150
// and 70 to 170. A pointer at 110, 100 hits both loggers; one at 510, 500 hits the victims and the
// remover but no logger.
Content content() {
    return parse_content(R"({
      "sprites": {"spr_box": {"width": 100, "height": 100, "origin": [50, 50]}},
      "rooms": [
        {"name": "rm_a", "width": 1000, "height": 800, "speed": 60, "instances": [
          {"object": "obj_keeper", "x": 0, "y": 0},
          {"object": "obj_logger", "x": 100, "y": 100, "sprite": "spr_box", "depth": 5},
          {"object": "obj_logger", "x": 120, "y": 100, "sprite": "spr_box", "depth": -5},
          {"object": "obj_victim", "x": 500, "y": 500, "sprite": "spr_box"},
          {"object": "obj_victim", "x": 520, "y": 500, "sprite": "spr_box"},
          {"object": "obj_remover", "x": 510, "y": 500, "sprite": "spr_box"}]},
        {"name": "rm_b", "width": 1000, "height": 800, "speed": 60, "instances": [
          {"object": "obj_keeper", "x": 0, "y": 0},
          {"object": "obj_logger", "x": 100, "y": 100, "sprite": "spr_box"}]},
        {"name": "rm_c", "width": 1000, "height": 800, "speed": 60, "instances": []}]})",
                         "runtime.json", test_registry());
}

struct Fixture : ::testing::Test {
    Quiet quiet;
    Content c = content();
    // Has to stay below quiet and c, since members are built in this order and the game is built
    // from both.
    Game game{test_registry(), c, Platform{quiet, quiet, quiet}, 1};
    // The log is global, so without this a test would begin with lines left by the one before.
    void SetUp() override { g_log.clear(); }
};

TEST(Names, EachNameKeepsTheIdItFirstGotAndOnlyKnownNamesAreFound) {
    // Out of the order of their names, so that the ids and the order differ.
    const std::vector<std::string> given{"snd_m", "snd_b", "snd_x", "snd_b", "snd_a", "snd_m"};
    const std::vector<std::uint16_t> ids{0, 1, 2, 1, 3, 0};
    NameTable table;
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(table.intern(given[i]), ids[i]) << i;
    EXPECT_EQ(table.names(), (std::vector<std::string>{"snd_m", "snd_b", "snd_x", "snd_a"}));
    for (std::uint16_t id = 0; id < table.size(); ++id) {
        EXPECT_EQ(table.find(table.name(id)), id);
    }
    // Before the first, between two, after the last, a part of one, one and more.
    for (const char* absent : {"", "snd_", "snd_0", "snd_c", "snd_mm", "snd_z", "snd_xx", "t"})
        EXPECT_FALSE(table.find(absent)) << absent;
    table.shrink_to_fit();
    EXPECT_EQ(table.find("snd_x"), 2);
    EXPECT_EQ(table.intern("snd_c"), 4);
    EXPECT_EQ(table.find("snd_c"), 4);
}

TEST(Names, AnObjectIsFoundOnceDefinedAndKeepsTheIdItWasNamedBy) {
    Registry r;
    const KindId later = r.kind("obj_zebra");  // named by another object first
    const KindId apple = r.define("obj_apple", kKeeper);
    EXPECT_FALSE(r.find_kind("obj_zebra"));
    EXPECT_EQ(r.define("obj_zebra", kLogger), later);
    r.shrink_to_fit();
    EXPECT_EQ(r.find_kind("obj_zebra"), later);
    EXPECT_EQ(r.find_kind("obj_apple"), apple);
    EXPECT_EQ(r.at(later).name, "obj_zebra");
    for (const char* absent : {"obj_", "obj_b", "obj_zebras", "obj_zz"})
        EXPECT_FALSE(r.find_kind(absent)) << absent;
    EXPECT_THROW(r.define("obj_apple", kKeeper), std::logic_error);
    EXPECT_EQ(r.kind_count(), 2u);
}

TEST_F(Fixture, FrameOrderIsTimersThenPointerThenSteps) {
    game.start();
    g_log.clear();
    game.run_frame();  // frame 1: timers at 1
    g_log.clear();
    game.queue_pointer({PointerAction::Press, 110, 100});
    game.queue_pointer({PointerAction::Release, 110, 100});
    game.run_frame();  // frame 2: timers fire
    // Both loggers lie under the pointer, whatever their depth; each gets Press, then each
    // gets Release; Steps come last.
    const std::vector<std::string> expected{
        "timer0 obj_logger#2",  "timer0 obj_logger#3",  "press obj_logger#2", "press obj_logger#3",
        "release obj_logger#2", "release obj_logger#3", "step obj_logger#2",  "step obj_logger#3"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Fixture, PointerLeaveWhenThePointerMovesOff) {
    game.start();
    // Both loggers must first have the pointer over them, or there would be nothing to leave.
    game.queue_pointer({PointerAction::Move, 100, 100});
    game.run_frame();
    g_log.clear();
    game.queue_pointer({PointerAction::Move, 400, 400});
    game.run_frame();
    std::vector<std::string> leaves;
    // Frame 2 also logs Timer 0 and the Steps, so only lines that start with "leave" are kept.
    for (const auto& line : g_log)
        if (line.rfind("leave", 0) == 0) leaves.push_back(line);
    EXPECT_EQ(leaves, (std::vector<std::string>{"leave obj_logger#2", "leave obj_logger#3"}));
}

TEST_F(Fixture, RemovalRunsDestroyAtOnceAndFirstRoomRequestWins) {
    game.start();
    g_log.clear();
    game.queue_pointer({PointerAction::Release, 510, 500});
    game.run_frame();
    // The loggers of rm_a still get their Steps after the room was asked for. The new logger is
    // number 7 because rm_a used 1 to 6 and the keeper, which stays, is not made again.
    const std::vector<std::string> expected{
        "victim destroy at 500 exists 1 point 1",  // the other victim still stands there
        "victim destroy at 520 exists 0 point 0",  // now none is left
        "after remove_all exists 0",
        "remover destroy",
        "remover goes on, alive 0",
        "step obj_logger#2",
        "step obj_logger#3",
        "create obj_logger#7"};  // rm_b, the first room asked for, not rm_c
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(game.room().name, "rm_b");
}

TEST_F(Fixture, LeavingARoomDropsTimersWithoutDestroyAndKeepsPersistentInstances) {
    game.start();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "keeper create"), 1);
    game.queue_pointer({PointerAction::Release, 510, 500});
    game.run_frame();  // to rm_b; the loggers of rm_a never fire Timer 0
    g_log.clear();
    for (int i = 0; i < 5; ++i) game.run_frame();
    for (const auto& line : g_log) {
        EXPECT_EQ(line.find("#2"), std::string::npos) << line;
        EXPECT_EQ(line.find("destroy"), std::string::npos) << line;
    }
    // rm_b also places the keeper, but the one from rm_a lives on and no second is made.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "keeper create"), 0);
    int keepers = 0;
    for (const auto& inst : game.instances())
        keepers += inst->alive && inst->kind == g_names.keeper;
    EXPECT_EQ(keepers, 1);
}

TEST_F(Fixture, RestartCreatesTheRoomAfreshAndEndStopsTheGame) {
    game.start();
    // Takes effect at the end of the next frame, so loggers 2 and 3 still step before 7 and 8 are
    // created.
    game.restart_room();
    g_log.clear();
    game.run_frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"step obj_logger#2", "step obj_logger#3",
                                               "create obj_logger#7", "create obj_logger#8"}));
    game.end_game();
    game.go_next();  // later requests in the frame are ignored
    game.run_frame();
    EXPECT_TRUE(game.ended());
    // Even the persistent keeper is gone once the game has ended.
    EXPECT_TRUE(game.instances().empty());
}

TEST_F(Fixture, NextAfterTheLastRoomAndPreviousBeforeTheFirstStay) {
    // The argument is a place in the room order, counted from 0, so 2 is rm_c, the last room.
    game.start(2);
    game.go_next();
    game.run_frame();
    EXPECT_EQ(game.room().name, "rm_c");
    game.start(0);
    game.go_previous();
    game.run_frame();
    EXPECT_EQ(game.room().name, "rm_a");
}

TEST_F(Fixture, TimerSetInCreateFiresThatManyFramesAfterTheRoomStarts) {
    game.start();
    int fired_at = 0;
    // Clearing the log in each turn ties a timer line to frame f. The loop stops at the first hit;
    // with none in five frames fired_at stays 0 and the check fails.
    for (int f = 1; f <= 5 && !fired_at; ++f) {
        g_log.clear();
        game.run_frame();
        for (const auto& line : g_log)
            if (line.rfind("timer0", 0) == 0) fired_at = f;
    }
    EXPECT_EQ(fired_at, 2);
}

TEST_F(Fixture, DrawListIsByDepthWithFrontLast) {
    game.start();
    const auto list = game.draw_list();
    // Of the six instances in rm_a the keeper has no sprite and is not listed.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.front().depth, 5);
    EXPECT_EQ(list.back().depth, -5);
}

}  // namespace
}  // namespace tb
