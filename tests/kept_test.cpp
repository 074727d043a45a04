// The rules for what the game keeps on the device, over a store in memory: the settings' text
// and the damage it is checked for, a missing text, an unreadable one set aside; the settings
// applied and kept as a parent changes them, also where nothing can be kept; the sound kinds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/kept.h"
#include "parents/parents_data.h"
#include "parents/settings.h"
#include "parents/sound_kinds.h"
#include "runtime/registry.h"

#include "kept_support.h"

namespace tb::test {
namespace {

using parents::Settings;

TEST(Settings, RoundTripThroughTheirText) {
    Settings s;
    s.voice_volume = 35;
    s.effects_volume = 0;
    s.say_again_seconds = 30;
    s.no_full_screen_ads = true;
    EXPECT_EQ(parents::settings_from_text(parents::settings_text(s)), s);
    EXPECT_EQ(s.say_again_frames(), 1800);
    EXPECT_EQ(Settings{}.say_again_frames(), 900);
}

TEST(Settings, ADamagedTextIsToldApartFromAnOlderOne) {
    const std::vector<std::pair<const char*, bool>> cases{
        {"{}", true},                                     // all defaults
        {R"({"voice_volume": 20, "later": [1]})", true},  // a value of a later version: ignored
        {"", false},
        {"{\"voice_volume\": 20", false},  // cut short
        {"[]", false},
        {R"({"voice_volume": 101})", false},
        {R"({"effects_volume": -1})", false},
        {R"({"voice_volume": "loud"})", false},
        {R"({"voice_volume": 2.5})", false},
        {R"({"say_again_seconds": 12})", false},
        {R"({"no_full_screen_ads": 1})", false},
        {"\xff\xfe{}", false},
        {R"({"voice_volume": 20, "voice_volume": 90})", false},  // which one? neither
    };
    for (const auto& [text, good] : cases)
        EXPECT_EQ(parents::settings_from_text(text).has_value(), good) << text;
}

TEST(Kept, MissingGivesDefaultsQuietlyDamagedIsSetAsideWithOneLine) {
    MemoryStore store;
    auto load = [&] {
        return parents::load_kept<Settings>(store, "settings.json", parents::settings_from_text);
    };
    EXPECT_EQ(load(), Settings{});
    EXPECT_TRUE(store.lines.empty());

    store.texts["settings.json"] = "not json";
    EXPECT_EQ(load(), Settings{});
    EXPECT_EQ(store.texts.count("settings.json"), 0u);
    EXPECT_EQ(store.texts["settings.json.damaged-1"], "not json");
    ASSERT_EQ(store.lines.size(), 1u);
    EXPECT_EQ(store.lines[0],
              "settings.json is damaged: kept aside as settings.json.damaged-1; the defaults are "
              "used");

    store.unreadable.insert("settings.json");
    store.lines.clear();
    EXPECT_EQ(load(), Settings{});
    ASSERT_EQ(store.lines.size(), 1u);
    EXPECT_EQ(store.lines[0].rfind("settings.json cannot be read", 0), 0u) << store.lines[0];
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// A store whose writes all fail, as on a read-only or full disk.
struct RefusingStore final : parents::KeptStore {
    std::vector<std::string> lines;
    Found read(std::string_view, std::string&) override { return Found::Missing; }
    std::string write(std::string_view, std::string_view) override { return "refused"; }
    std::string set_aside(std::string_view) override { return {}; }
    void log(std::string_view line) override { lines.emplace_back(line); }
};

struct Applied {
    std::vector<std::string> calls;
    void hook(parents::ParentsData& data) {
        data.on_volumes = [this](int v, int e) {
            calls.push_back("volumes " + std::to_string(v) + " " + std::to_string(e));
        };
        data.on_full_screen_ads_away = [this](bool away) {
            calls.push_back(away ? "ads away" : "ads shown");
        };
        data.on_say_again = [this](int s) { calls.push_back("say again " + std::to_string(s)); };
    }
};

TEST(ParentsData, EachChangeAppliesOnlyItsOwnSettingAndIsKept) {
    MemoryStore store;
    store.texts["settings.json"] = R"({"voice_volume": 50, "say_again_seconds": 30})";
    parents::ParentsData data(store, game_registry(), Content{});
    Applied applied;
    applied.hook(data);
    data.apply();
    EXPECT_EQ(applied.calls,
              (std::vector<std::string>{"volumes 50 100", "ads shown", "say again 30"}));
    applied.calls.clear();

    Settings s = data.settings();
    s.no_full_screen_ads = true;
    data.change(s);
    s.say_again_seconds = 0;
    data.change(s);
    data.change(s);  // nothing new
    EXPECT_EQ(applied.calls, (std::vector<std::string>{"ads away", "say again 0"}));
    EXPECT_EQ(parents::settings_from_text(store.texts["settings.json"]), s);
}

TEST(ParentsData, ADiskThatRefusesWritesKeepsThisSessionsSettings) {
    RefusingStore store;
    parents::ParentsData data(store, game_registry(), Content{});
    Applied applied;
    applied.hook(data);
    Settings s = data.settings();
    s.effects_volume = 25;
    data.change(s);
    s.voice_volume = 0;
    data.change(s);
    EXPECT_EQ(data.settings(), s);
    EXPECT_EQ(applied.calls, (std::vector<std::string>{"volumes 100 25", "volumes 0 25"}));
    EXPECT_EQ(store.lines, (std::vector<std::string>{
                               "settings.json cannot be kept on this device (refused); this "
                               "session's choices still apply"}));
    EXPECT_FALSE(data.settings_kept());
}

// The effects of the two volumes are the rows of kind `effect` of the recordings' table.
TEST(SoundKinds, EffectsAreTheEffectRowsOfTheSoundsTable) {
    std::ifstream tsv(std::string(TB_SOURCE_DIR) + "/content/sounds.tsv");
    ASSERT_TRUE(tsv);
    std::vector<std::string> effects;
    int says = 0;
    for (std::string line; std::getline(tsv, line);) {
        const std::string name = line.substr(0, line.find('\t'));
        const std::string kind =
            line.substr(name.size() + 1, line.find('\t', name.size() + 1) - name.size() - 1);
        if (kind == "effect") effects.push_back(name);
        if (kind == "say") {
            ++says;
            EXPECT_FALSE(parents::is_effect(name)) << name;
        }
    }
    EXPECT_GT(says, 0);
    EXPECT_EQ(effects, std::vector<std::string>(parents::kEffectSounds.begin(),
                                                parents::kEffectSounds.end()));
}

// What a later version keeps beside the settings stays through a rewrite, and so does the gate.
TEST(ParentsData, FieldsTheGameDoesNotKnowAreKeptThroughAChange) {
    MemoryStore store;
    store.texts["settings.json"] =
        R"({"version": 2, "voice_volume": 50, "theme": {"colour": "blue"}, "gate": {"wrong": 2}})";
    parents::ParentsData data(store, game_registry(), Content{});
    Settings s = data.settings();
    s.voice_volume = 75;
    data.change(s);
    const nlohmann::json kept = nlohmann::json::parse(store.texts["settings.json"]);
    EXPECT_EQ(kept["voice_volume"], 75);
    EXPECT_EQ(kept["theme"], nlohmann::json({{"colour", "blue"}}));
    EXPECT_EQ(kept["version"], 2);
    EXPECT_EQ(kept["gate"]["wrong"], 2);
    ASSERT_TRUE(data.gate());
    EXPECT_EQ(data.gate()->wrong, 2);
}

// A text that cannot be read and cannot be set aside either (the web's storage refusing to be
// read) is never written over: the session's choices apply, the corner is told, one line.
TEST(ParentsData, ATextThatCouldNotBeSetAsideIsNeverWrittenOver) {
    MemoryStore store;
    store.texts["settings.json"] = R"({"voice_volume": 20})";
    store.unreadable.insert("settings.json");
    store.texts["progress.json"] = "damaged";
    store.set_aside_fails = true;
    parents::ParentsData data(store, game_registry(), Content{});
    EXPECT_FALSE(data.settings_kept());
    Settings s = data.settings();
    s.voice_volume = 0;
    data.change(s);
    data.keep_gate({1, 0, 60, 0, 0});
    EXPECT_EQ(data.settings(), s);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.texts["settings.json"], R"({"voice_volume": 20})");
    ASSERT_EQ(store.lines.size(), 2u);
    EXPECT_EQ(store.lines[0],
              "settings.json cannot be read, and cannot be kept aside: it is left as it is, and "
              "nothing is kept in its place this session; the defaults are used");
}

// The gate's lock is kept with the settings in the clock's seconds: taken back after a
// restart with what is left of it, the whole of it again when the clock was set back.
TEST(GateKept, TheLockSurvivesARestartAndAClockSetBack) {
    MemoryStore store;
    {
        parents::ParentsData data(store, game_registry(), Content{});
        parents::ParentalGate::Kept gate{0, 1, 120 * 60, 60 * 60};  // a minute's lock, just begun
        data.keep_gate(parents::gate_kept_at(gate, 1'000'000));
    }
    parents::ParentsData again(store, game_registry(), Content{});
    ASSERT_TRUE(again.gate());
    struct Case {
        std::int64_t now;
        std::int64_t frames_left;
    };
    for (const Case& c : std::vector<Case>{{1'000'000, 3600},
                                           {1'000'045, 900},
                                           {1'000'060, 0},
                                           {1'003'000, 0},
                                           {999'000, 3600},  // the clock set back: all of it
                                           {0, 3600}}) {
        const parents::ParentalGate::Kept gate = parents::gate_at(*again.gate(), c.now);
        EXPECT_EQ(gate.lock_frames_left, c.frames_left) << c.now;
        EXPECT_EQ(gate.next_lock_frames, 120 * 60);
        EXPECT_EQ(gate.lockouts, 1);
    }
    // A crafted lock lasts no longer than the gate's longest.
    store.texts["settings.json"] = R"({"gate": {"locked_at": 5, "lock_seconds": 1e30}})";
    parents::ParentsData crafted(store, game_registry(), Content{});
    ASSERT_TRUE(crafted.gate());
    EXPECT_EQ(parents::gate_at(*crafted.gate(), 5).lock_frames_left,
              parents::ParentalGate::kLongestLockFrames);
}

// Two copies of the game, each a parent changing a different setting: both changes are kept.
TEST(ParentsData, TwoCopiesChangingDifferentSettingsKeepBoth) {
    MemoryStore store;
    parents::ParentsData a(store, game_registry(), Content{});
    parents::ParentsData b(store, game_registry(), Content{});
    Settings s = a.settings();
    s.voice_volume = 25;
    a.change(s);
    s = b.settings();
    s.no_full_screen_ads = true;
    b.change(s);
    const auto kept = parents::settings_from_text(store.texts["settings.json"]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->voice_volume, 25);
    EXPECT_TRUE(kept->no_full_screen_ads);
}

}  // namespace
}  // namespace tb::test
