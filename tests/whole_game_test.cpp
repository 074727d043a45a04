// The whole game autoplayed, through the replay driver: every room of every activity is shown,
// the activities in the menu's order, and the game ends after the last one.
#include <set>
#include <string>

#include "flow/activity_runs.h"
#include "replay/whole_game.h"
#include "support.h"

namespace tb::test {
namespace {

TEST(WholeGame, ShowsEveryRoomOfEveryActivityAndEnds) {
    const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    replay::WholeGame input;
    replay::ReplayOptions options;
    options.frames = 5'000'000;
    std::ostringstream out;
    replay::run_replay(game_registry(), content, options, input, out);
    Trace trace;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) trace.lines.push_back(json::parse(line));

    EXPECT_EQ(input.played_through(), flow::kActivityRuns.size());
    ASSERT_FALSE(trace.of("end").empty()) << "the game did not end";
    std::set<std::string> shown;
    for (const json& room : trace.of("room")) shown.insert(room["room"].get<std::string>());
    std::size_t last_first = 0;
    for (const flow::ActivityRun& run : flow::kActivityRuns) {
        const int first = content.room_index(run.first_room);
        const int last = content.room_index(run.last_room);
        for (int r = first; r <= last; ++r)
            EXPECT_TRUE(shown.count(content.rooms[static_cast<std::size_t>(r)].name))
                << run.name << ": " << content.rooms[static_cast<std::size_t>(r)].name;
        // The activities in the menu's order: each first entered after the one before.
        std::size_t at = 0;
        for (; at < trace.lines.size(); ++at)
            if (trace.lines[at]["event"] == "room" && trace.lines[at]["room"] == run.first_room)
                break;
        EXPECT_GE(at, last_first) << run.name;
        last_first = at;
    }
}

}  // namespace
}  // namespace tb::test
