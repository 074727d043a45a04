// The local advertising SDK of the desktop and web builds: its answers come frames later, its
// banner failures are paced, its waiting requests stay few, and with house ads its placeholders
// come and go as a real SDK's ads would. Last, the game's own controller runs on it.
#include <algorithm>
#include <map>

#include "ads/local_sdk.h"
#include "support.h"

namespace tb::test {
namespace {

using ads::LocalAdSdk;
using ads::LocalFill;
using ads::LocalSdkOptions;

std::vector<std::string> types(const std::vector<AdEvent>& events) {
    std::vector<std::string> out;
    for (const AdEvent& e : events) out.push_back(std::string(ad_event_name(e.type)));
    return out;
}

// Polls frames from..to and returns the results as "frame:type".
std::vector<std::string> poll_frames(LocalAdSdk& sdk, std::uint64_t from, std::uint64_t to) {
    std::vector<std::string> out;
    for (std::uint64_t f = from; f <= to; ++f)
        for (const std::string& t : types(sdk.poll(f))) out.push_back(std::to_string(f) + ":" + t);
    return out;
}

LocalSdkOptions house_ads() {
    LocalSdkOptions o;
    o.fill = LocalFill::HouseAds;
    return o;
}

TEST(LocalSdk, AnswersFramesLaterNeverInsideTheCall) {
    for (const LocalFill fill : {LocalFill::Nothing, LocalFill::HouseAds}) {
        LocalSdkOptions o;
        o.fill = fill;
        o.reply_frames = 12;
        LocalAdSdk sdk(o);
        sdk.poll(5);
        sdk.initialise();
        sdk.load_interstitial();
        sdk.create_banner(0, true);
        EXPECT_TRUE(sdk.poll(5).empty());
        EXPECT_EQ(poll_frames(sdk, 6, 16), std::vector<std::string>{});
        const auto expected =
            fill == LocalFill::Nothing
                ? std::vector<std::string>{"17:initialised", "17:interstitial_load_failed",
                                           "17:banner_load_failed"}
                : std::vector<std::string>{"17:initialised", "17:interstitial_loaded",
                                           "17:banner_loaded"};
        EXPECT_EQ(poll_frames(sdk, 17, 100), expected);
        EXPECT_EQ(sdk.pending(), 0u);
    }
}

TEST(LocalSdk, PacesBannerFailuresWhenTheGameAsksAgainAtOnce) {
    struct Case {
        int reply, gap;
    };
    for (const Case c : {Case{30, 300}, Case{1, 60}, Case{10, 10}, Case{50, 20}}) {
        LocalSdkOptions o;
        o.reply_frames = c.reply;
        o.banner_failure_gap = c.gap;
        LocalAdSdk sdk(o);
        sdk.create_banner(0, true);  // frame 0, as a room's Create asks
        std::vector<std::uint64_t> failures;
        for (std::uint64_t f = 1; f <= 6000; ++f) {
            for (const AdEvent& e : sdk.poll(f)) {
                ASSERT_EQ(e.type, AdEventType::BannerLoadFailed);
                failures.push_back(f);
                // The game's answer to a failure: ask again at once, and again.
                sdk.create_banner(0, true);
                sdk.create_banner(0, true);
            }
            // The requests join the one waiting: never more than one.
            ASSERT_LE(sdk.pending(), 1u) << "frame " << f;
        }
        const std::uint64_t gap = static_cast<std::uint64_t>(std::max(c.reply, c.gap));
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(failures.front(), static_cast<std::uint64_t>(c.reply));
        for (std::size_t i = 1; i < failures.size(); ++i)
            EXPECT_EQ(failures[i] - failures[i - 1], gap)
                << "reply " << c.reply << " gap " << c.gap;
    }
}

TEST(LocalSdk, ABannerAskedForLongAfterAFailureComesAfterTheUsualDelay) {
    LocalSdkOptions o;
    o.reply_frames = 20;
    o.banner_failure_gap = 300;
    LocalAdSdk sdk(o);
    sdk.create_banner(0, true);
    EXPECT_EQ(poll_frames(sdk, 1, 20), std::vector<std::string>{"20:banner_load_failed"});
    // Asked for within the gap: held back until the gap has passed.
    sdk.poll(100);
    sdk.create_banner(0, true);
    EXPECT_EQ(poll_frames(sdk, 101, 400), std::vector<std::string>{"320:banner_load_failed"});
    // Asked for after the gap: the ordinary delay.
    sdk.poll(1000);
    sdk.create_banner(0, true);
    EXPECT_EQ(poll_frames(sdk, 1001, 1100), std::vector<std::string>{"1020:banner_load_failed"});
}

TEST(LocalSdk, RequestsThatWaitJoinTheOneAlreadyWaiting) {
    struct Case {
        LocalFill fill;
        int capacity;
    };
    for (const Case c : {Case{LocalFill::Nothing, 1}, Case{LocalFill::Nothing, 3},
                         Case{LocalFill::HouseAds, 1}, Case{LocalFill::HouseAds, 2}}) {
        LocalSdkOptions o;
        o.fill = c.fill;
        o.interstitial_capacity = c.capacity;
        LocalAdSdk sdk(o);
        for (int i = 0; i < 1000; ++i) {
            sdk.initialise();
            sdk.create_banner(0, true);
            sdk.load_interstitial();
            sdk.show_interstitial();
        }
        // One initialisation, one banner, one load per interstitial slot, one show.
        EXPECT_EQ(sdk.pending(), static_cast<std::size_t>(3 + c.capacity));
        std::map<std::string, int> counts;
        for (const std::string& t : types(sdk.poll(1000))) ++counts[t];
        const bool fills = c.fill == LocalFill::HouseAds;
        EXPECT_EQ(counts,
                  (std::map<std::string, int>{
                      {"initialised", 1},
                      {fills ? "banner_loaded" : "banner_load_failed", 1},
                      {fills ? "interstitial_loaded" : "interstitial_load_failed", c.capacity},
                      {"interstitial_show_failed", 1}}));
        EXPECT_EQ(sdk.pending(), 0u);
        // Loaded interstitials fill their slots; no more are asked for while they are full.
        EXPECT_EQ(sdk.count_interstitials(), fills ? c.capacity : 0);
        for (int i = 0; i < 1000; ++i) sdk.load_interstitial();
        EXPECT_EQ(sdk.pending(), fills ? 0u : static_cast<std::size_t>(c.capacity));
    }
}

TEST(LocalSdk, FillsNothingByDefault) {
    LocalAdSdk sdk;
    sdk.set_coppa(true);
    sdk.initialise();
    sdk.create_banner(0, true);
    sdk.load_interstitial();
    const auto events = sdk.poll(10000);
    EXPECT_EQ(types(events), (std::vector<std::string>{"initialised", "banner_load_failed",
                                                       "interstitial_load_failed"}));
    EXPECT_FALSE(sdk.banner_showing());
    EXPECT_FALSE(sdk.is_interstitial_loaded());
    EXPECT_EQ(sdk.count_interstitials(), 0);
    sdk.show_interstitial();
    EXPECT_FALSE(sdk.interstitial_showing());
    EXPECT_EQ(types(sdk.poll(10001)), std::vector<std::string>{"interstitial_show_failed"});
    // Its results carry nothing about the player or the machine.
    for (const AdEvent& e : events) {
        const json map = json::parse(e.map);
        for (const auto& [key, value] : map.items())
            EXPECT_TRUE(key == "type" || key == "errorCode" || key == "errorMessage") << key;
    }
    EXPECT_TRUE(sdk.child_directed());
}

// Each result's map is the JSON the debug log shows ("AdMob: " and the map): one compact object
// whose "type" is the result's type, and whose failures say why, in either kind of fill.
TEST(LocalSdk, EachResultCarriesItsMapAsCompactJson) {
    for (const LocalSdkOptions options : {LocalSdkOptions{}, house_ads()}) {
        LocalAdSdk sdk(options);
        sdk.initialise();
        sdk.create_banner(0, true);
        sdk.load_interstitial();
        sdk.show_interstitial();
        std::vector<AdEvent> events = sdk.poll(1000);
        sdk.show_interstitial();
        sdk.close_interstitial();
        for (AdEvent& e : sdk.poll(2000)) events.push_back(std::move(e));
        ASSERT_GE(events.size(), 5u);
        for (const AdEvent& e : events) {
            const auto map = nlohmann::ordered_json::parse(e.map);
            ASSERT_TRUE(map.is_object()) << e.map;
            EXPECT_EQ(map.dump(), e.map) << "not as compact JSON writes it";
            EXPECT_EQ(map.begin().key(), "type") << e.map;
            EXPECT_EQ(map.at("type"), std::string(ad_event_name(e.type))) << e.map;
            const bool failed = e.type == AdEventType::BannerLoadFailed ||
                                e.type == AdEventType::InterstitialLoadFailed ||
                                e.type == AdEventType::InterstitialShowFailed;
            EXPECT_EQ(map.contains("errorCode"), failed) << e.map;
            if (failed) {
                EXPECT_FALSE(map.at("errorMessage").get<std::string>().empty());
            }
        }
    }
    EXPECT_EQ(LocalAdSdk().poll(1).size(), 0u);
}

TEST(LocalSdk, HouseAdsComeAndGoLikeRealOnes) {
    LocalAdSdk sdk(house_ads());
    sdk.create_banner(0, false);
    EXPECT_FALSE(sdk.banner_showing());  // not before its result
    EXPECT_EQ(poll_frames(sdk, 1, 30), std::vector<std::string>{"30:banner_loaded"});
    EXPECT_TRUE(sdk.banner_showing());
    EXPECT_EQ(sdk.banner_edge(), ads::BannerEdge::Top);
    sdk.hide_banner();
    EXPECT_FALSE(sdk.banner_showing());
    // Hidden while a new one loads: it stays hidden; the next create brings it back.
    sdk.create_banner(0, true);
    sdk.hide_banner();
    EXPECT_EQ(poll_frames(sdk, 31, 60), std::vector<std::string>{"60:banner_loaded"});
    EXPECT_FALSE(sdk.banner_showing());
    sdk.create_banner(0, true);
    poll_frames(sdk, 61, 90);
    EXPECT_TRUE(sdk.banner_showing());
    EXPECT_EQ(sdk.banner_edge(), ads::BannerEdge::Bottom);

    sdk.load_interstitial();
    EXPECT_FALSE(sdk.is_interstitial_loaded());
    EXPECT_EQ(poll_frames(sdk, 91, 120), std::vector<std::string>{"120:interstitial_loaded"});
    EXPECT_TRUE(sdk.is_interstitial_loaded());
    EXPECT_EQ(sdk.count_interstitials(), 1);
    sdk.show_interstitial();
    EXPECT_TRUE(sdk.interstitial_showing());
    EXPECT_FALSE(sdk.is_interstitial_loaded());  // shown: no longer held
    EXPECT_EQ(poll_frames(sdk, 121, 200), std::vector<std::string>{"121:interstitial_fully_shown"});
    EXPECT_TRUE(sdk.interstitial_showing());  // until the child closes it
    sdk.close_interstitial();
    EXPECT_FALSE(sdk.interstitial_showing());
    sdk.close_interstitial();  // a second close does nothing
    EXPECT_EQ(poll_frames(sdk, 201, 300), std::vector<std::string>{"201:interstitial_dismissed"});

    // Freeing loaded interstitials empties their slots.
    sdk.load_interstitial();
    poll_frames(sdk, 301, 400);
    EXPECT_EQ(sdk.count_interstitials(), 1);
    sdk.free_interstitials(0);
    EXPECT_EQ(sdk.count_interstitials(), 1);
    sdk.free_interstitials(5);
    EXPECT_EQ(sdk.count_interstitials(), 0);
    sdk.show_interstitial();
    EXPECT_EQ(poll_frames(sdk, 401, 500), std::vector<std::string>{"401:interstitial_show_failed"});
}

TEST(LocalSdk, HouseAdLayoutKeepsTheCloseControlOnTheCard) {
    for (const auto& [w, h] :
         {std::pair{1280.0, 800.0}, std::pair{320.0, 480.0}, std::pair{2560.0, 1440.0}}) {
        for (const ads::BannerEdge edge : {ads::BannerEdge::Top, ads::BannerEdge::Bottom}) {
            const ads::HouseAdLayout l = ads::house_ad_layout(w, h, edge);
            EXPECT_GE(l.banner.x, 0);
            EXPECT_LE(l.banner.x + l.banner.width, w);
            EXPECT_EQ(l.banner.y, edge == ads::BannerEdge::Top ? 0 : h - l.banner.height);
            EXPECT_TRUE(l.card.contains(l.close.x, l.close.y));
            EXPECT_TRUE(l.card.contains(l.close.x + l.close.width, l.close.y + l.close.height));
            EXPECT_GE(l.close.width, 48);
        }
    }
}

// The game on the local SDK, as the desktop front end runs it: before each frame the SDK's
// due results are queued as Ad events.
class Quiet final : public Audio, public System {
  public:
    void play(SoundId, int) override {}
    void stop(SoundId) override {}
    void open_url(std::string_view) override {}
    void share(std::string_view) override {}
    double orientation() override { return 0; }
    void log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

struct LocalGame {
    explicit LocalGame(LocalSdkOptions options)
        : content(load_fixture(fixture({{"rm_a", {{"obj_admob", 0, 0, ""}}}}))),
          sdk(options),
          game(game_registry(), content, Platform{quiet, quiet, sdk}, 1) {
        game.start();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            for (AdEvent& e : sdk.poll(game.frame() + 1)) game.queue_ad_event(std::move(e));
            game.run_frame();
        }
    }
    int logged(const std::string& type) const {
        const std::string prefix = "AdMob: {\"type\":\"" + type + "\"";
        return static_cast<int>(
            std::count_if(quiet.lines.begin(), quiet.lines.end(),
                          [&](const std::string& l) { return l.starts_with(prefix); }));
    }
    Content content;
    Quiet quiet;
    LocalAdSdk sdk;
    Game game;
};

TEST(LocalSdk, TheControllersBannerRetriesWaitOnTheSdk) {
    LocalGame g{LocalSdkOptions{}};
    g.run(60 * 60);  // a minute at 60 frames a second
    EXPECT_EQ(g.logged("initialised"), 1);
    // First failure at frame 60 (initialised at 30, banner asked for then), then one every 300.
    EXPECT_EQ(g.logged("banner_load_failed"), 12);
    EXPECT_EQ(g.logged("interstitial_load_failed"), 1);
    EXPECT_LE(g.sdk.pending(), 1u);
}

TEST(LocalSdk, TheControllerKeepsAHouseInterstitialReady) {
    LocalGame g{house_ads()};
    g.run(100);
    EXPECT_TRUE(g.sdk.banner_showing());
    ASSERT_TRUE(g.sdk.is_interstitial_loaded());
    // The front end shows it (as obj_interstitial would ask), the child closes it, and the
    // controller loads the next one on the dismissal.
    g.sdk.show_interstitial();
    g.run(10);
    EXPECT_TRUE(g.sdk.interstitial_showing());
    EXPECT_FALSE(g.sdk.is_interstitial_loaded());
    g.sdk.close_interstitial();
    g.run(5);
    EXPECT_EQ(g.logged("interstitial_dismissed"), 1);
    EXPECT_FALSE(g.sdk.is_interstitial_loaded());
    g.run(30);
    EXPECT_TRUE(g.sdk.is_interstitial_loaded());
    EXPECT_EQ(g.logged("interstitial_loaded"), 2);
}

}  // namespace
}  // namespace tb::test
