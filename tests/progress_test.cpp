// The child's progress as the parents' corner shows it, worked out by watching the game play:
// rooms finished, finished at the first try, the day, wrong taps and pieces dragged off their
// shadows; the hardest rooms; the text it is kept as.
#include <gtest/gtest.h>

#include "content/load.h"
#include "drag_support.h"
#include "parents/progress.h"
#include "support.h"

namespace tb::test {
namespace {

using parents::ActivityRecord;
using parents::Progress;
using parents::RoomRecord;

const Content& builtin() {
    static const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    return content;
}

// Plays a script in the built-in game from `room`, watched for progress on the day given.
void play(Progress& progress, const std::string& room, const std::string& script,
          const std::string& day = "2026-12-24", int* changes = nullptr) {
    parents::ProgressWatcher watcher(game_registry(), builtin(), progress);
    watcher.set_today(day);
    if (changes) watcher.changed = [changes] { ++*changes; };
    replay::ReplayOptions options = frames(300);
    options.start_room = room;
    options.observer = &watcher;
    const Trace trace = run_builtin(script, options);
    ASSERT_FALSE(trace.lines.empty());
}

// rm_find_room_01 shows the right 1 in the middle between two wrong numbers.
constexpr const char* kWrong = " tap 190 430\n";
constexpr const char* kRight = " tap 640 430\n";

TEST(Progress, TappedRoomsCountFinishesFirstTriesAndWrongAnswers) {
    struct Case {
        const char* what;
        std::string script;
        ActivityRecord activity;
        RoomRecord room;
    };
    const std::vector<Case> cases{
        {"right at once", std::string("10") + kRight, {1, 1, "2026-12-24"}, {1, 0}},
        {"wrong, then right",
         std::string("10") + kWrong + "30" + kWrong + "50" + kRight,
         {1, 0, "2026-12-24"},
         {1, 2}},
        // A wrong tap during the celebration is no answer any more.
        {"right, then a wrong tap while it celebrates",
         std::string("10") + kRight + "40" + kWrong + "60" + kWrong,
         {1, 1, "2026-12-24"},
         {1, 0}},
        {"only wrong", std::string("10") + kWrong, {}, {0, 1}},
    };
    for (const Case& c : cases) {
        Progress progress;
        int changes = 0;
        play(progress, "rm_find_room_01", c.script, "2026-12-24", &changes);
        EXPECT_EQ(progress.activities["rm_find_room_01"], c.activity) << c.what;
        EXPECT_EQ(progress.rooms["rm_find_room_01"], c.room) << c.what;
        EXPECT_EQ(changes, c.activity.finished) << c.what;
    }
}

TEST(Progress, AddsUpOverSessionsAndKeepsTheLatestDay) {
    Progress progress;
    play(progress, "rm_find_room_01", std::string("10") + kWrong + "30" + kRight, "2026-12-20");
    play(progress, "rm_find_room_01", std::string("10") + kRight, "2026-12-24");
    EXPECT_EQ(progress.activities["rm_find_room_01"], (ActivityRecord{2, 1, "2026-12-24"}));
    EXPECT_EQ(progress.rooms["rm_find_room_01"], (RoomRecord{2, 1}));
    // Menus and the title are no activity.
    play(progress, "rm_main_menu", "10 tap 640 330\n");
    EXPECT_EQ(progress.activities.size(), 1u);
}

// rm_shadow_match_1: the pieces 1 to 4 stand below, each to be dragged onto its shadow above.
constexpr Point kPiece[] = {{1037, 545}, {242, 545}, {507, 545}, {772, 545}};
constexpr Point kShadow[] = {{242, 300}, {507, 300}, {772, 300}, {1037, 300}};

std::string board_done(int frame) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += drag(frame + 10 * i, kPiece[i], kShadow[i]);
    return s;
}

TEST(Progress, APieceDraggedOffEveryShadowIsAWrongAnswerATapOnItIsNot) {
    struct Case {
        const char* what;
        std::string script;
        ActivityRecord activity;
        RoomRecord room;
    };
    const std::vector<Case> cases{
        {"every piece straight home", board_done(10), {1, 1, "2026-12-24"}, {1, 0}},
        {"a piece dragged to the middle and let go",
         drag(10, kPiece[0], {640, 450}) + board_done(20),
         {1, 0, "2026-12-24"},
         {1, 1}},
        {"a piece tapped and a small slip",
         "10 tap 1037 545\n" + drag(12, kPiece[1], {252, 535}) + board_done(20),
         {1, 1, "2026-12-24"},
         {1, 0}},
        {"a piece onto the wrong shadow",
         drag(10, kPiece[0], kShadow[2]) + board_done(20),
         {1, 0, "2026-12-24"},
         {1, 1}},
    };
    for (const Case& c : cases) {
        Progress progress;
        play(progress, "rm_shadow_match_1", c.script);
        EXPECT_EQ(progress.activities["rm_shadow_match_1"], c.activity) << c.what;
        EXPECT_EQ(progress.rooms["rm_shadow_match_1"], c.room) << c.what;
    }
}

TEST(Progress, HardestRoomsHaveTheMostWrongAnswersPerFinish) {
    Progress p;
    p.rooms["rm_find_room_03"] = {1, 2};
    p.rooms["rm_find_alphabet_c"] = {2, 6};
    p.rooms["rm_find_room_07"] = {4, 6};
    p.rooms["rm_find_room_09"] = {3, 0};  // never wrong: not hard
    p.rooms["rm_menu_01"] = {0, 9};       // no activity's room
    const auto hard = parents::hardest_rooms(p, builtin(), 5);
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0].room, "rm_find_alphabet_c");
    EXPECT_EQ(hard[0].activity, "Find the letter");
    EXPECT_EQ(hard[0].number, 3);
    EXPECT_EQ(hard[1].room, "rm_find_room_03");
    EXPECT_EQ(hard[2].room, "rm_find_room_07");
    EXPECT_EQ(hard[2].number, 7);
    EXPECT_EQ(parents::hardest_rooms(p, builtin(), 1).size(), 1u);

    const auto lines = parents::activity_lines(p);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0].name, "Find the number");
}

TEST(Progress, KeptTextRoundTripsAndDamageIsFound) {
    Progress p;
    p.activities["rm_find_room_01"] = {5, 3, "2026-12-24"};
    p.rooms["rm_find_room_02"] = {2, 4};
    EXPECT_EQ(parents::progress_from_text(parents::progress_text(p)), p);
    const std::vector<std::pair<const char*, bool>> cases{
        {"{}", true},
        {R"({"activities": {"rm_x": {"finished": 2}}, "later": 1})", true},
        {R"({"activities": []})", false},
        {R"({"activities": {"rm_x": {"finished": -1}}})", false},
        {R"({"activities": {"rm_x": {"finished": 1, "first_try": 2}}})", false},
        {R"({"activities": {"rm_x": {"last_played": 20261224}}})", false},
        {R"({"rooms": {"rm_x": {"wrong": 1.5}}})", false},
        {R"({"rooms": {"rm_x": 3}})", false},
        {"{\"rooms\": {", false},
    };
    for (const auto& [text, good] : cases)
        EXPECT_EQ(parents::progress_from_text(text).has_value(), good) << text;
}

}  // namespace
}  // namespace tb::test
