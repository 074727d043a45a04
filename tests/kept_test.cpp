// The rules for what the game keeps on the device, over a store in memory: the settings' text
// and the damage it is checked for, a missing text, an unreadable one set aside; the settings
// applied and kept as a parent changes them, also where nothing can be kept; the sound kinds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "parents/kept.h"
#include "parents/parents_data.h"
#include "parents/settings.h"
#include "parents/sound_kinds.h"
#include "runtime/registry.h"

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
    };
    for (const auto& [text, good] : cases)
        EXPECT_EQ(parents::settings_from_text(text).has_value(), good) << text;
}

struct MemoryStore final : parents::KeptStore {
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> unreadable;
    std::vector<std::string> lines;

    Found read(std::string_view name, std::string& text) override {
        if (unreadable.count(name)) return Found::Unreadable;
        auto it = texts.find(name);
        if (it == texts.end()) return Found::Missing;
        text = it->second;
        return Found::Read;
    }
    bool write(std::string_view name, std::string_view text) override {
        texts[std::string(name)] = text;
        return true;
    }
    std::string set_aside(std::string_view name) override {
        const std::string aside = std::string(name) + ".damaged-1";
        auto it = texts.find(name);
        if (it != texts.end()) {
            texts[aside] = it->second;
            texts.erase(it);
        }
        unreadable.erase(std::string(name));
        return aside;
    }
    void log(std::string_view line) override { lines.emplace_back(line); }
};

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
    bool write(std::string_view, std::string_view) override { return false; }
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
                               "settings.json cannot be kept on this device; this session's "
                               "choices still apply"}));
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

}  // namespace
}  // namespace tb::test
