// The rules for what the game keeps on the device, over a store in memory: the settings' text
// and the damage it is checked for, a missing text, an unreadable one set aside.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "frontend/kept.h"
#include "frontend/settings.h"

namespace tb::test {
namespace {

using frontend::Settings;

TEST(Settings, RoundTripThroughTheirText) {
    Settings s;
    s.voice_volume = 35;
    s.effects_volume = 0;
    s.say_again_seconds = 30;
    s.no_full_screen_ads = true;
    EXPECT_EQ(frontend::settings_from_text(frontend::settings_text(s)), s);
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
        EXPECT_EQ(frontend::settings_from_text(text).has_value(), good) << text;
}

struct MemoryStore final : frontend::KeptStore {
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
        return frontend::load_kept<Settings>(store, "settings.json", frontend::settings_from_text);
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
