// The built-in game: its content is sound, and every activity run can be played end to end.
#include <filesystem>
#include <fstream>
#include <map>

#include "flow/activity_runs.h"
#include "parents/sound_kinds.h"
#include "replay/autoplay.h"
#include "support.h"
#include "validate/validate.h"

namespace tb::test {
namespace {

TEST(GameContent, TheGameIsBuiltWithTheRunsAndEffectsOfItsContent) {
    // The build writes the runs and the effect sounds out of content/game.json; a build that
    // missed a change of the file would play other runs than the content's menus offer.
    std::ifstream in(builtin_content_path());
    const json doc = json::parse(in);
    ASSERT_EQ(doc["runs"].size(), flow::kActivityRuns.size());
    for (std::size_t i = 0; i < flow::kActivityRuns.size(); ++i) {
        const flow::ActivityRun& run = flow::kActivityRuns[i];
        const json& row = doc["runs"][i];
        EXPECT_EQ(row["name"], run.name);
        EXPECT_EQ(row["button"], run.button);
        EXPECT_EQ(row["icon"], run.icon);
        EXPECT_EQ(row["first"], run.first_room);
        EXPECT_EQ(row["last"], run.last_room);
    }
    EXPECT_EQ(
        doc["effect_sounds"].get<std::vector<std::string>>(),
        std::vector<std::string>(parents::kEffectSounds.begin(), parents::kEffectSounds.end()));
}

TEST(GameContent, ValidatesWithoutProblems) {
    validate::ValidateInputs inputs;
    const auto dir = std::filesystem::path(builtin_content_path()).parent_path();
    inputs.content_dir = dir.string();
    inputs.sound_rows = validate::read_sound_rows((dir / "sounds.tsv").string());
    ASSERT_FALSE(inputs.sound_rows.empty());
    const auto problems = validate::validate_content(game_registry(), builtin_content(), inputs);
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(GameContent, ValidationFindsABrokenRoomOrder) {
    // A run whose last room comes before its first, a room with no way out, a missing sound.
    Content c = builtin_content();
    const int first = c.room_index("rm_clock_01");
    const int last = c.room_index("rm_clock_11");
    std::swap(c.rooms[first].name, c.rooms[last].name);
    c.rooms[c.room_index("rm_animals_03")].instances.clear();
    c.sound_files.erase("snd_no");
    validate::ValidateInputs inputs;
    inputs.check_pictures = false;
    const auto problems = validate::validate_content(game_registry(), c, inputs);
    auto has = [&](const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Telling the time: its first room comes after its last room"));
    EXPECT_TRUE(has("room rm_animals_03: no button leads out of it"));
    EXPECT_TRUE(has("sound snd_no has no file"));
}

TEST(GameContent, StartsOnTheTitleAndPlayOpensTheFirstMenuPage) {
    replay::ReplayOptions o;
    o.frames = 60;
    const Trace t = run_builtin("1 tap @obj_play_btn\n", o);
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_title", "51:rm_menu_01"}));
}

TEST(GameContent, EveryCategoryButtonStandsOnAMenuPageAndOpensItsRun) {
    std::map<std::string, std::string> page_of;
    for (const char* page : {"rm_menu_01", "rm_menu_02", "rm_menu_03", "rm_menu_04"})
        for (const Placement& p :
             builtin_content().rooms[builtin_content().room_index(page)].instances)
            page_of[game_registry().at(p.kind).name] = page;
    for (const auto& run : flow::kActivityRuns) {
        const std::string button(run.button);
        ASSERT_TRUE(page_of.count(button)) << button << " is on no menu page";
        replay::ReplayOptions o;
        o.start_room = page_of[button];
        o.frames = 25;
        const Trace t = run_builtin("1 tap @" + button + "\n", o);
        EXPECT_EQ(t.rooms().back(), "20:" + std::string(run.first_room)) << button;
    }
}

TEST(GameContent, AutoplayWalksEveryRunAndWrapsToItsFirstRoom) {
    const Content& c = builtin_content();
    for (const auto& run : flow::kActivityRuns) {
        const int first = c.room_index(run.first_room);
        const int last = c.room_index(run.last_room);
        ASSERT_GE(first, 0);
        ASSERT_GE(last, first);
        std::vector<std::string> expected;
        for (int r = first; r <= last; ++r) expected.push_back(c.rooms[r].name);
        expected.push_back(c.rooms[first].name);

        replay::ReplayOptions o;
        o.start_room = std::string(run.first_room);
        o.frames = static_cast<std::uint64_t>(expected.size()) * 600;
        replay::Autoplay autoplay;
        std::ostringstream out;
        replay::run_replay(game_registry(), c, o, autoplay, out);
        std::vector<std::string> visited;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line);
            if (j["event"] == "room") visited.push_back(j["room"]);
            if (visited.size() == expected.size()) break;
        }
        EXPECT_EQ(visited, expected) << run.name;
    }
}

}  // namespace
}  // namespace tb::test
