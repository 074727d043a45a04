// An hour of game time (216000 frames at 60 a second) of monkey play over the whole game while
// the local ad SDK fails every request. The game keeps asking (a failed banner is asked for again
// at once, every room with an ad placement asks again), and neither the SDK's queue of waiting
// requests nor the work of a minute may grow: the last minutes cost what the first ones did.
// Work is counted, not timed: SDK calls and the Ad events handed to the game.
#include <algorithm>
#include <memory>
#include <numeric>
#include <sstream>

#include "ads/local_sdk.h"
#include "replay/monkey.h"
#include "support.h"

namespace tb::test {
namespace {

constexpr std::uint64_t kFramesPerMinute = 60 * 60;
constexpr std::uint64_t kMinutes = 60;

// Counts the calls the game makes into the SDK and passes them on.
class CountingSdk final : public AdSdk {
  public:
    explicit CountingSdk(AdSdk& sdk) : m_sdk(sdk) {}
    std::uint64_t calls = 0;

    void set_coppa(bool child_directed) override {
        ++calls;
        m_sdk.set_coppa(child_directed);
    }
    void initialise() override {
        ++calls;
        m_sdk.initialise();
    }
    void load_interstitial() override {
        ++calls;
        m_sdk.load_interstitial();
    }
    bool is_interstitial_loaded() override {
        ++calls;
        return m_sdk.is_interstitial_loaded();
    }
    void show_interstitial() override {
        ++calls;
        m_sdk.show_interstitial();
    }
    int count_interstitials() override {
        ++calls;
        return m_sdk.count_interstitials();
    }
    void free_interstitials(int count) override {
        ++calls;
        m_sdk.free_interstitials(count);
    }
    void create_banner(double type, bool flag) override {
        ++calls;
        m_sdk.create_banner(type, flag);
    }
    void hide_banner() override {
        ++calls;
        m_sdk.hide_banner();
    }

  private:
    AdSdk& m_sdk;
};

class Silent final : public Audio {
  public:
    void play(SoundId, int) override {}
    void stop(SoundId) override {}
};

struct Minute {
    std::size_t most_pending = 0;
    std::uint64_t calls = 0, events = 0, banner_failures = 0, fills = 0;
};

double mean_work(const std::vector<Minute>& minutes, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t m = from; m < to; ++m)
        sum += static_cast<double>(minutes[m].calls + minutes[m].events);
    return sum / static_cast<double>(to - from);
}

TEST(AdFailureSoak, AnHourOfFailuresKeepsTheQueueBoundedAndTheWorkFlat) {
    const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    ads::LocalSdkOptions sdk_options;  // fills nothing: every load fails
    ads::LocalAdSdk sdk(sdk_options);
    CountingSdk counting(sdk);
    Silent silent;
    std::ostringstream log;
    replay::TraceRecorder system(game_registry(), log);  // the debug lines and the orientation
    Observer nobody;
    replay::InvariantChecker checker(game_registry(), content, nobody, silent);
    replay::MonkeyOptions monkey_options;
    monkey_options.seed = 3;
    monkey_options.ad_events = false;  // the SDK alone answers
    replay::Monkey monkey(monkey_options);

    std::vector<Minute> minutes(kMinutes);
    std::unique_ptr<Game> game;
    for (std::uint64_t frame = 1; frame <= kMinutes * kFramesPerMinute; ++frame) {
        if (!game || game->ended()) {
            game = std::make_unique<Game>(game_registry(), content,
                                          Platform{checker, system, counting}, 3, &checker);
            system.attach(*game);
            checker.attach(*game);
            game->start();
        }
        Minute& minute = minutes[(frame - 1) / kFramesPerMinute];
        const std::uint64_t calls_before = counting.calls;
        for (AdEvent& event : sdk.poll(frame)) {
            const std::string type(ad_event_name(event.type));
            minute.banner_failures += type == "banner_load_failed";
            minute.fills += type == "banner_loaded" || type == "interstitial_loaded";
            ++minute.events;
            game->queue_ad_event(std::move(event));
        }
        checker.begin_frame(frame);
        monkey.before_frame(*game, system, frame);
        game->run_frame();
        minute.calls += counting.calls - calls_before;
        minute.most_pending = std::max(minute.most_pending, sdk.pending());
        ASSERT_FALSE(checker.violation()) << "frame " << frame << ": " << checker.violation()->rule
                                          << ": " << checker.violation()->detail;
    }

    // At most one request of each kind waits: initialisation, banner, show, dismissal, and one
    // load per interstitial the SDK can hold.
    const std::size_t bound = 4 + static_cast<std::size_t>(sdk_options.interstitial_capacity);
    for (std::size_t m = 0; m < minutes.size(); ++m) {
        EXPECT_LE(minutes[m].most_pending, bound) << "minute " << m + 1;
        EXPECT_EQ(minutes[m].fills, 0u) << "minute " << m + 1 << ": the SDK filled a request";
        // The failures go on all hour, and the game keeps asking after each.
        EXPECT_GT(minutes[m].banner_failures, 0u) << "minute " << m + 1;
    }
    // The work of the last ten minutes is that of the first ten, give or take the rooms the child
    // happened to visit; nothing builds up.
    const double first = mean_work(minutes, 0, 10);
    const double last = mean_work(minutes, kMinutes - 10, kMinutes);
    EXPECT_GT(first, 0);
    EXPECT_LE(last, first * 1.5) << "first ten minutes " << first << ", last ten " << last;
    const auto busiest = std::max_element(minutes.begin(), minutes.end(), [](auto& a, auto& b) {
        return a.calls + a.events < b.calls + b.events;
    });
    EXPECT_LE(static_cast<double>(busiest->calls + busiest->events), first * 3)
        << "minute " << busiest - minutes.begin() + 1;
    // A failed banner is reported at most once in the SDK's pacing gap, so the game's asking
    // again at once cannot spin: no more failures a minute than the gap allows.
    for (const Minute& m : minutes)
        EXPECT_LE(
            m.banner_failures,
            kFramesPerMinute / static_cast<std::uint64_t>(sdk_options.banner_failure_gap) + 1);
}

}  // namespace
}  // namespace tb::test
