// The child's progress as the parents' corner shows it, worked out by watching the game play:
// rooms finished, finished at the first try, the day, wrong taps and pieces dragged off their
// shadows; the hardest rooms; the text it is kept as.
#include <gtest/gtest.h>

#include <map>
#include "content/load.h"
#include "drag_support.h"

#include <nlohmann/json.hpp>

#include "kept_support.h"
#include "parents/parents_data.h"
#include "parents/progress.h"
#include "support.h"

namespace tb::test {
namespace {

using parents::ActivityRecord;
using parents::Progress;
using parents::RoomRecord;

// Plays a script in the built-in game from `room`, watched for progress on the day given.
void play(Progress& progress, const std::string& room, const std::string& script,
          const std::string& day = "2026-12-24", int* changes = nullptr) {
    parents::ProgressWatcher watcher(game_registry(), builtin_content(), progress);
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
    const auto hard = parents::hardest_rooms(p, builtin_content(), 5);
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0].room, "rm_find_alphabet_c");
    EXPECT_EQ(hard[0].activity, "Find the letter");
    EXPECT_EQ(hard[0].number, 3);
    EXPECT_EQ(hard[1].room, "rm_find_room_03");
    EXPECT_EQ(hard[2].room, "rm_find_room_07");
    EXPECT_EQ(hard[2].number, 7);
    EXPECT_EQ(parents::hardest_rooms(p, builtin_content(), 1).size(), 1u);

    const auto lines = parents::activity_lines(p, builtin_content(), game_registry());
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0].name, "Find the number");
}

// The corner reads as a parent reads it: the activities in the order of their buttons on the
// menu pages, each with its rooms finished out of its run's rooms, the totals over all of them,
// and the hard rooms named by what they ask for.
TEST(Progress, TheCornerReadsAtAGlance) {
    Progress p;
    p.rooms["rm_phonics_c"] = {1, 3};
    p.rooms["rm_phonics_d"] = {2, 0};
    p.rooms["rm_find_room_07"] = {4, 6};
    p.rooms["rm_find_room_08"] = {1, 0};
    p.activities["rm_phonics_a"] = {3, 2, "2027-01-03"};
    const auto lines = parents::activity_lines(p, builtin_content(), game_registry());
    std::vector<std::string> names;
    for (const auto& line : lines) names.push_back(line.name);
    // Menu page 1, then 2, then 3, each in its buttons' order.
    const std::vector<std::string> menu_order{"Find the number",
                                              "Find the letter",
                                              "Animals",
                                              "Shapes",
                                              "Colors",
                                              "Fruits",
                                              "Vegetables",
                                              "Vehicles",
                                              "How many",
                                              "Finger counting",
                                              "Big and small numbers",
                                              "Odd and even numbers",
                                              "Biggest and smallest",
                                              "Opposites",
                                              "Telling the time",
                                              "Classroom objects",
                                              "Phonics",
                                              "Capital and small letters",
                                              "Alphabet shadows",
                                              "Number shadows",
                                              "Picture shadows",
                                              "Numbers in sequence",
                                              "Spell the word",
                                              "Missing letters",
                                              "Trace the letters",
                                              "Trace the numbers"};
    EXPECT_EQ(names, menu_order);
    const auto& phonics = lines[16];
    EXPECT_EQ(phonics.rooms, 26);
    EXPECT_EQ(phonics.rooms_finished, 2);
    EXPECT_EQ(phonics.rooms_first_try, 1);
    EXPECT_EQ(phonics.record.last_played, "2027-01-03");
    EXPECT_EQ(lines[0].rooms, 50);
    const parents::Totals t = parents::totals(lines);
    EXPECT_EQ(t.finished, 4);
    EXPECT_EQ(t.first_try, 2);
    int rooms = 0;
    for (const auto& line : lines) rooms += line.rooms;
    EXPECT_EQ(t.rooms, rooms);
    EXPECT_GT(t.rooms, 300);

    // Each hard room named by what it asks for, a room of every activity.
    struct Case {
        const char* room;
        const char* name;
    };
    const Case cases[] = {
        {"rm_phonics_c", "Phonics: c"},
        {"rm_find_room_07", "Find the number: 7"},
        {"rm_find_alphabet_z", "Find the letter: z"},
        {"rm_animals_03", "Animals: cow"},
        {"rm_spell_van", "Spell the word: van"},
        {"rm_spell_missing_king", "Missing letters: king"},
        {"rm_capital_small_letters_c", "Capital and small letters: c"},
        {"rm_find_shape_arrow", "Shapes: arrow"},
        {"rm_find_color_05", "Colors: blue car"},
        {"rm_how_many_3", "How many: jellyfish"},
        {"rm_finger_counting_04", "Finger counting: room 4"},
        {"rm_clock_02", "Telling the time: 2 o'clock"},
        {"rm_find_big_small_num_04", "Big and small numbers: small number (room 4)"},
    };
    for (const Case& c : cases) {
        Progress one;
        one.rooms[c.room] = {0, 1};
        const auto hard = parents::hardest_rooms(one, builtin_content(), 1);
        ASSERT_EQ(hard.size(), 1u) << c.room;
        EXPECT_EQ(parents::hard_room_name(hard[0], builtin_content(), game_registry()), c.name);
    }
    // Every hard room of the game has a name that is more than its activity's.
    for (const Room& room : builtin_content().rooms) {
        Progress one;
        one.rooms[room.name] = {0, 1};
        const auto hard = parents::hardest_rooms(one, builtin_content(), 1);
        if (hard.empty()) continue;
        const std::string name =
            parents::hard_room_name(hard[0], builtin_content(), game_registry());
        EXPECT_GT(name.size(), hard[0].activity.size() + 2) << room.name;
        EXPECT_EQ(name.find('_'), std::string::npos) << name;
    }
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
        {R"({"activities": {"rm_x": {"finished": "3"}}})", false},
        {R"({"activities": {"rm_x": {"last_played": 20261224}}})", false},
        {R"({"rooms": {"rm_x": {"wrong": null}}})", false},
        {R"({"rooms": {"rm_x": 3}})", false},
        {"{\"rooms\": {", false},
        // A key twice: which one would be meant?
        {R"({"rooms": {"rm_x": {"wrong": 1, "wrong": 5}}})", false},
        {R"({"rooms": {"rm_x": {"wrong": 1}, "rm_x": {"wrong": 2}}})", false},
    };
    for (const auto& [text, good] : cases)
        EXPECT_EQ(parents::progress_from_text(text).has_value(), good) << text;
}

// Whatever a count is kept as, it is read within the counts the game writes, so that a text the
// game wrote is never refused on the next start.
TEST(Progress, CountsAreClampedWhereTheyAreRead) {
    struct Case {
        const char* text;
        ActivityRecord read;
    };
    const std::vector<Case> cases{
        {R"({"finished": 1000000000, "first_try": 7})", {1'000'000'000, 7, ""}},
        {R"({"finished": 1000000007})", {1'000'000'000, 0, ""}},
        {R"({"finished": 18446744073709551615})", {1'000'000'000, 0, ""}},
        {R"({"finished": 1e300, "first_try": 1e300})", {1'000'000'000, 1'000'000'000, ""}},
        {R"({"finished": -1, "first_try": -5})", {0, 0, ""}},
        {R"({"finished": 2.5, "first_try": 1})", {2, 1, ""}},
        {R"({"finished": 1, "first_try": 2})", {1, 1, ""}},
        {R"({"finished": 1, "last_played": "2026-12-24"})", {1, 0, "2026-12-24"}},
    };
    for (const Case& c : cases) {
        const auto p =
            parents::progress_from_text(std::string(R"({"activities": {"rm_x": )") + c.text + "}}");
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->activities.at("rm_x"), c.read) << c.text;
    }
    // A count at the most, counted again, is written as the most and read back.
    Progress most;
    most.activities["rm_x"] = {parents::kMostCounted, parents::kMostCounted, ""};
    most.rooms["rm_x"] = {parents::kMostCounted, parents::kMostCounted};
    Progress more;
    more.activities["rm_x"] = {7, 7, "2026-12-24"};
    more.rooms["rm_x"] = {7, 7};
    const std::string kept = parents::progress_text(most);
    const auto text = parents::progress_text_over(more, &kept, nullptr);
    ASSERT_TRUE(text);
    const auto again = parents::progress_from_text(*text);
    ASSERT_TRUE(again) << *text;
    EXPECT_EQ(again->activities.at("rm_x"),
              (ActivityRecord{parents::kMostCounted, parents::kMostCounted, "2026-12-24"}));
    EXPECT_EQ(again->rooms.at("rm_x"), (RoomRecord{parents::kMostCounted, parents::kMostCounted}));
}

TEST(Progress, AHugeDayIsReadAsNone) {
    const std::string day(1'000'000, '9');
    const auto p = parents::progress_from_text(
        R"({"activities": {"rm_find_room_01": {"finished": 3, "last_played": ")" + day + R"("}}})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->activities.at("rm_find_room_01"), (ActivityRecord{3, 0, ""}));
}

// A compact text just within the reader's limit is written back within it, however much a
// rewrite would indent it or its numbers grow.
TEST(Progress, WhatIsWrittenIsAlwaysWithinTheReadersLimit) {
    struct Case {
        const char* what;
        std::string room;  // one room's text, repeated until the limit is nearly reached
    };
    const std::vector<Case> cases{
        {"compact", R"({"finished":3,"wrong":1})"},
        {"counts that grow when written", R"({"finished":1e9,"wrong":1e9})"},
        {"fields of a later version", R"({"finished":1,"wrong":0,"x":1e9,"y":[1,2,3]})"},
    };
    for (const Case& c : cases) {
        std::string text = R"({"version":1,"activities":{},"rooms":{)";
        for (int i = 0; text.size() < parents::kLargestKept - 200; ++i)
            text += (i ? "," : "") + ("\"rm_" + std::to_string(i) + "\":") + c.room;
        text += "}}";
        ASSERT_LE(text.size(), parents::kLargestKept) << c.what;
        ASSERT_TRUE(parents::progress_from_text(text)) << c.what;
        Progress one;
        one.activities["rm_find_room_01"] = {1, 1, "2026-12-24"};
        one.rooms["rm_find_room_01"] = {1, 0};
        Progress merged;
        const auto written = parents::progress_text_over(one, &text, &merged);
        ASSERT_TRUE(written) << c.what;
        EXPECT_LE(written->size(), parents::kLargestKept) << c.what;
        const auto read = parents::progress_from_text(*written);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->activities.at("rm_find_room_01"), (ActivityRecord{1, 1, "2026-12-24"}))
            << c.what;
        EXPECT_EQ(read->rooms.at("rm_find_room_01"), (RoomRecord{1, 0})) << c.what;
    }
}

TEST(Progress, FieldsTheGameDoesNotKnowAreKeptThroughARewrite) {
    const std::string kept =
        R"({"version": 3, "stars": 12, "activities": {"rm_find_room_01": {"finished": 1, )"
        R"("first_try": 1, "last_played": "2026-12-20", "seconds": 40}}, "rooms": )"
        R"({"rm_find_room_01": {"finished": 1, "wrong": 0, "taps": [3]}}})";
    Progress one;
    one.activities["rm_find_room_01"] = {1, 0, "2026-12-24"};
    one.rooms["rm_find_room_01"] = {1, 2};
    const auto written = parents::progress_text_over(one, &kept, nullptr);
    ASSERT_TRUE(written);
    const nlohmann::json j = nlohmann::json::parse(*written);
    EXPECT_EQ(j["stars"], 12);
    EXPECT_EQ(j["version"], 3);
    EXPECT_EQ(j["activities"]["rm_find_room_01"]["seconds"], 40);
    EXPECT_EQ(j["activities"]["rm_find_room_01"]["finished"], 2);
    EXPECT_EQ(j["activities"]["rm_find_room_01"]["last_played"], "2026-12-24");
    EXPECT_EQ(j["rooms"]["rm_find_room_01"]["taps"], nlohmann::json::array({3}));
    EXPECT_EQ(j["rooms"]["rm_find_room_01"]["wrong"], 2);
}

// Two copies at once: A finishes two rooms, B two, A one more: all five are kept, and each
// copy's corner shows what both finished once it has kept its own.
TEST(Progress, TwoCopiesAtOnceKeepEveryRoomBothFinished) {
    MemoryStore store;  // shared by the two copies, as the web's tabs share the page's storage
    parents::ParentsData a(store, game_registry(), builtin_content());
    parents::ParentsData b(store, game_registry(), builtin_content());
    auto finish = [](parents::ParentsData& copy) {
        copy.watcher().set_today("2026-12-24");
        replay::ReplayOptions options = frames(300);
        options.start_room = "rm_find_room_01";
        options.observer = &copy.watcher();
        run_builtin(std::string("10") + kRight, options);
    };
    finish(a);
    finish(a);
    finish(b);
    finish(b);
    finish(a);
    const auto kept = parents::progress_from_text(store.texts["progress.json"]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->activities.at("rm_find_room_01"), (ActivityRecord{5, 5, "2026-12-24"}));
    EXPECT_EQ(kept->rooms.at("rm_find_room_01"), (RoomRecord{5, 0}));
    EXPECT_EQ(a.progress(), *kept);
    // B reads again when told that another copy kept more (the web's storage event).
    EXPECT_EQ(b.progress().activities.at("rm_find_room_01").finished, 4);
    b.reread(parents::kProgressName);
    EXPECT_EQ(b.progress(), *kept);
}

}  // namespace
}  // namespace tb::test
