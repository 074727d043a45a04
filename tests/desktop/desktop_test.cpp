// The parts of the desktop game: its command line, the fixed step, the letterbox, the sound
// channels' plan, the primary pointer, the house ads and the room's colours. The mixer and the
// drawing have files of their own (mixer_test.cpp, drawing_test.cpp).
#include <SDL.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "content/load.h"
#include "host/channel_plan.h"
#include "host/frame_clock.h"
#include "house_ads.h"
#include "letterbox.h"
#include "options.h"
#include "pointer_input.h"
#include "replay/trace.h"
#include "room_view.h"
#include "session/session.h"

#include "desktop_support.h"

namespace tb::desktop {
namespace {

using host::ChannelPlan;
using host::FrameClock;

namespace fs = std::filesystem;

// SDL's dummy video and sound drivers, unless the environment names others.
class DummyDrivers : public ::testing::Environment {
  public:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};
const auto* const kDummyDrivers = ::testing::AddGlobalTestEnvironment(new DummyDrivers);
using namespace testing_support;

// --- The command line.

TEST(Options, ReadsEveryOption) {
    const Options o = parse_options(
        {"--content",    "c.json",   "--sounds", "snd",       "--room",       "rm_x",
         "--script",     "s.txt",    "--trace",  "t.jsonl",   "--screenshot", "40:b.png",
         "--screenshot", "0:a.png",  "--frames", "90",        "--seed",       "7",
         "--fullscreen", "--window", "1024x600", "--unpaced", "--verbose"});
    EXPECT_EQ(o.content, "c.json");
    EXPECT_EQ(o.sounds, "snd");
    EXPECT_EQ(o.room, "rm_x");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    ASSERT_EQ(o.screenshots.size(), 2u);
    // Screenshots come out in frame order, whatever order they were given in.
    EXPECT_EQ(o.screenshots[0].frame, 0u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[1].frame, 40u);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.frames, 90u);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.fullscreen);
    ASSERT_TRUE(o.window.has_value());
    EXPECT_EQ(o.window->first, 1024);
    EXPECT_EQ(o.window->second, 600);
    EXPECT_EQ(o.pace, Pace::Unpaced);
    EXPECT_TRUE(o.verbose);
}

TEST(Options, DefaultsLeaveEverythingToTheGame) {
    const Options o = parse_options({});
    EXPECT_TRUE(o.content.empty());
    EXPECT_TRUE(o.screenshots.empty());
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.window.has_value());
    EXPECT_EQ(o.pace, Pace::RoomSpeed);
}

TEST(Options, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // a part of the error
    };
    const std::vector<Case> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--screenshot", "40"}, "--screenshot needs FRAME:FILE"},
        {{"--screenshot", "40:"}, "--screenshot needs FRAME:FILE"},
        {{"--screenshot", "x:a.png"}, "--screenshot needs a whole number"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "800x"}, "--window needs a whole number"},
        {{"--window", "10x10"}, "--window needs WIDTHxHEIGHT, each from 64"},
        {{"--colour"}, "unknown option --colour"},
    };
    for (const Case& c : cases) {
        try {
            parse_options(c.args);
            ADD_FAILURE() << c.args[0] << " was accepted";
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got \"" << e.what() << "\", expected it to say \"" << c.message << "\"";
        }
    }
}

// --- The fixed step.

// Draws at `refresh` Hz for `seconds` (each draw `jitter` seconds early or late, alternately);
// returns the game frames run and the most run in one draw.
std::pair<int, int> run_display(double refresh, double seconds, int room_speed, double jitter = 0) {
    FrameClock clock;
    int frames = 0, most = 0;
    const int draws = static_cast<int>(std::lround(refresh * seconds));
    for (int i = 0; i < draws; ++i) {
        const double wobble = (i % 2 == 0 ? jitter : -jitter) * (i == 0 ? 1 : 2);
        const int due = clock.frames_due(1 / refresh + wobble, room_speed);
        frames += due;
        most = std::max(most, due);
    }
    return {frames, most};
}

TEST(FrameClock, RunsAtTheRoomSpeedWhateverTheDisplay) {
    struct Case {
        double refresh;
        int room_speed;
        int most_per_draw;
    };
    for (const Case c : {Case{60, 60, 1}, Case{144, 60, 1}, Case{240, 60, 1}, Case{75, 60, 1},
                         Case{30, 60, 2}, Case{24, 60, 3}, Case{60, 30, 1}, Case{50, 240, 5}}) {
        const auto [frames, most] = run_display(c.refresh, 10, c.room_speed);
        // Ten seconds hold ten seconds of frames, give or take the one under way.
        EXPECT_NEAR(frames, 10 * c.room_speed, 1)
            << c.refresh << " Hz display, room speed " << c.room_speed;
        EXPECT_LE(most, c.most_per_draw) << c.refresh << " Hz display, room speed " << c.room_speed;
    }
}

TEST(FrameClock, AJitteryDisplayAtTheRoomSpeedRunsOneFrameEachDraw) {
    FrameClock clock;
    for (int i = 0; i < 600; ++i) {
        const double wobble = (i % 2 == 0 ? 0.0003 : -0.0003);
        ASSERT_EQ(clock.frames_due(1.0 / 60 + wobble, 60), 1) << "draw " << i;
    }
}

TEST(FrameClock, CatchesUpASlowDrawWithinTheBoundAndLetsALongStallGo) {
    FrameClock clock;
    EXPECT_EQ(clock.frames_due(1.0 / 60, 60), 1);
    // A draw that took three frames' time: three frames run before the next draw.
    EXPECT_EQ(clock.frames_due(3.0 / 60, 60), 3);
    // A second's stall runs the most a draw may take; the rest is let go, not made up later.
    EXPECT_EQ(clock.frames_due(1.0, 60), FrameClock::kMaxFramesPerDraw);
    EXPECT_EQ(clock.frames_due(1.0 / 60, 60), 1);
    EXPECT_EQ(clock.frames_due(1.0 / 60, 60), 1);
}

TEST(FrameClock, TellsHowLongUntilTheNextFrame) {
    FrameClock clock;
    EXPECT_NEAR(clock.until_next(60), 1.0 / 60 - clock.slack(), 1e-9);
    EXPECT_EQ(clock.frames_due(0.010, 60), 0);
    EXPECT_NEAR(clock.until_next(60), 1.0 / 60 - clock.slack() - 0.010, 1e-9);
    EXPECT_EQ(clock.frames_due(0.010, 60), 1);
    EXPECT_GT(clock.until_next(60), 0.0);
}

// --- The letterbox.

TEST(Letterbox, FitsTheRoomWithItsAspectKept) {
    struct Case {
        int out_w, out_h;
        double x, y, scale;
    };
    const std::vector<Case> cases{
        {1280, 800, 0, 0, 1},        // the room's own size
        {2560, 1600, 0, 0, 2},       // a high-density display: twice the pixels
        {640, 400, 0, 0, 0.5},       // a small window
        {1600, 800, 160, 0, 1},      // wider: bars left and right
        {1280, 1000, 0, 100, 1},     // taller: bars above and below
        {800, 1000, 0, 250, 0.625},  // a portrait window
        {1281, 800, 0, 0, 1},        // one pixel over: the room's corner stays on a whole pixel
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::fit(1280, 800, c.out_w, c.out_h);
        EXPECT_DOUBLE_EQ(b.x, c.x) << c.out_w << "x" << c.out_h;
        EXPECT_DOUBLE_EQ(b.y, c.y) << c.out_w << "x" << c.out_h;
        EXPECT_DOUBLE_EQ(b.scale, c.scale) << c.out_w << "x" << c.out_h;
        EXPECT_LE(b.x + b.width, c.out_w);
        EXPECT_LE(b.y + b.height, c.out_h);
        // The room fills the window along one side.
        EXPECT_TRUE(std::abs(b.width - c.out_w) < 1.001 || std::abs(b.height - c.out_h) < 1.001);
    }
}

TEST(Letterbox, APointerLandsOnWhatIsDrawnUnderIt) {
    const Letterbox b = Letterbox::fit(1280, 800, 1600, 700);
    for (const auto& [rx, ry] : std::vector<std::pair<double, double>>{
             {0, 0}, {1280, 800}, {640, 400}, {250, 430}, {-10, 900}}) {
        const auto [px, py] = b.to_pixels(rx, ry);
        const auto [bx, by] = b.to_room(px, py);
        EXPECT_NEAR(bx, rx, 1e-9);
        EXPECT_NEAR(by, ry, 1e-9);
    }
    // A tap in the left bar is left of the room.
    EXPECT_LT(b.to_room(10, 350).first, 0);
}

// --- The sound channels.

TEST(ChannelPlan, ANewSoundTakesAnIdleChannelFirst) {
    ChannelPlan plan(4);
    std::array<bool, 4> playing{true, true, false, true};
    EXPECT_EQ(plan.choose(0, playing), 2);
}

TEST(ChannelPlan, WhenAllAreBusyOnlyAHigherPriorityTakesAChannel) {
    struct Case {
        std::vector<int> priorities;  // of the sounds on channels 0.., started in this order
        int new_priority;
        int channel;  // the one taken, or kNoChannel
    };
    const std::vector<Case> cases{
        {{0, 0, 0}, 1, 0},                        // the oldest of the lower ones
        {{1, 0, 0}, 1, 1},                        // never the one of equal priority
        {{1, 1, 1}, 1, ChannelPlan::kNoChannel},  // equal: the new one is not played
        {{0, 0, 0}, 0, ChannelPlan::kNoChannel},
        {{1, 1, 1}, 0, ChannelPlan::kNoChannel},  // a sound never cuts a higher one
        {{1, 1, 0}, 1, 2},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.priorities.size();
        ChannelPlan plan(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            plan.started(static_cast<int>(i), static_cast<SoundId>(i), c.priorities[i]);
        std::array<bool, 8> busy;
        busy.fill(true);
        EXPECT_EQ(plan.choose(c.new_priority, std::span<const bool>(busy.data(), n)), c.channel)
            << "new priority " << c.new_priority;
    }
}

TEST(ChannelPlan, TheOldestOfTheLowestGoesFirst) {
    ChannelPlan plan(3);
    plan.started(2, 7, 0);  // oldest
    plan.started(0, 8, 0);
    plan.started(1, 9, 0);
    const std::array<bool, 3> busy{true, true, true};
    EXPECT_EQ(plan.choose(1, busy), 2);
    plan.started(2, 10, 1);
    EXPECT_EQ(plan.choose(1, busy), 0);
}

TEST(ChannelPlan, FindsEveryPlayingCopyOfASound) {
    ChannelPlan plan(4);
    plan.started(0, 5, 0);
    plan.started(1, 6, 0);
    plan.started(2, 5, 1);
    plan.started(3, 5, 0);
    const std::array<bool, 4> playing{true, true, true, false};  // channel 3 has finished
    EXPECT_EQ(plan.playing(5, playing), (std::vector<int>{0, 2}));
    EXPECT_EQ(plan.playing(6, playing), (std::vector<int>{1}));
    EXPECT_TRUE(plan.playing(9, playing).empty());
}

// --- The primary pointer.

SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

std::string describe(const std::optional<ScreenPointer>& p) {
    if (!p) return "-";
    const char* a = p->action == PointerAction::Press     ? "press"
                    : p->action == PointerAction::Release ? "release"
                                                          : "move";
    return std::string(a) + " " + std::to_string(static_cast<int>(std::lround(p->x))) + " " +
           std::to_string(static_cast<int>(std::lround(p->y)));
}

TEST(PrimaryPointer, TheMouseLeftButtonAndTheFirstFingerArePrimary) {
    // A window of 640x400 points drawn at 1280x800 pixels.
    const PointerScale scale{2, 2, 1280, 800};
    struct Step {
        SDL_Event event;
        std::string out;
    };
    const std::vector<Step> steps{
        {mouse_motion(10, 20), "move 20 40"},
        {mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT), "-"},
        {mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50), "press 200 100"},
        {mouse_motion(110, 60), "move 220 120"},
        // A finger while the mouse is down is not the primary pointer.
        {finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), "-"},
        {mouse_button(SDL_MOUSEBUTTONUP, 120, 70), "release 240 140"},
        {mouse_button(SDL_MOUSEBUTTONUP, 120, 70), "-"},  // no second release
        // Touch: the first finger, with the mouse events SDL makes up from it (and sends ahead
        // of it) dropped.
        {mouse_motion(160, 200, SDL_TOUCH_MOUSEID), "-"},
        {mouse_button(SDL_MOUSEBUTTONDOWN, 160, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), "-"},
        {finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f), "press 320 400"},
        {mouse_motion(170, 200, SDL_TOUCH_MOUSEID), "-"},
        {finger(SDL_FINGERDOWN, 10, 0.75f, 0.5f), "-"},  // a second finger
        {finger(SDL_FINGERMOTION, 10, 0.8f, 0.5f), "-"},
        {finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), "move 640 400"},
        {mouse_motion(300, 300), "-"},  // the mouse moves while a finger is down
        {finger(SDL_FINGERUP, 10, 0.8f, 0.5f), "-"},
        {finger(SDL_FINGERUP, 9, 0.5f, 0.25f), "release 640 200"},
        {mouse_button(SDL_MOUSEBUTTONUP, 160, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), "-"},
        // After it lifts, another finger is the primary pointer.
        {finger(SDL_FINGERDOWN, 10, 0.1f, 0.1f), "press 128 80"},
        {finger(SDL_FINGERUP, 10, 0.1f, 0.1f), "release 128 80"},
    };
    PrimaryPointer pointer;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(describe(pointer.translate(steps[i].event, scale)), steps[i].out)
            << "step " << i + 1;
}

// --- The house ads.

TEST(HouseAds, TheCardClosesOnlyByAPressAndReleaseOnItsCloseControl) {
    const Registry& registry = game_registry();
    const Content content = parse_content(
        R"({"rooms": [{"name": "rm_a", "width": 1280, "height": 800, "speed": 60, "instances": []}]})",
        "c.json", registry);
    std::ostream none(nullptr);
    replay::TraceRecorder platform(registry, none);
    HouseAds ads(ads::LocalFill::HouseAds);
    session::Session session({
        .registry = registry,
        .content = content,
        .services = Platform{platform, platform, ads.sdk()},
        .local_ads = &ads.sdk(),
    });
    session.new_game(1).start();
    // Run frames, the session handing the SDK's results to the game, until the card is up.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) session.step();
    };
    ads.sdk().initialise();
    ads.sdk().load_interstitial();
    run(40);
    ASSERT_TRUE(ads.sdk().is_interstitial_loaded());
    ads.sdk().show_interstitial();
    run(2);
    ASSERT_TRUE(ads.card_up());

    const auto layout = ads::house_ad_layout(1280, 800, ads::BannerEdge::Bottom);
    const double cx = layout.close.x + layout.close.width / 2,
                 cy = layout.close.y + layout.close.height / 2;
    const double card_x = layout.card.x + 20, card_y = layout.card.y + layout.card.height / 2;
    // A tap on the card, a press on the close control released on the card, a press on the
    // card released on the close control: the card stays.
    ads.pointer(PointerAction::Press, card_x, card_y, 1280, 800);
    ads.pointer(PointerAction::Release, card_x, card_y, 1280, 800);
    ads.pointer(PointerAction::Press, cx, cy, 1280, 800);
    ads.pointer(PointerAction::Release, card_x, card_y, 1280, 800);
    ads.pointer(PointerAction::Press, card_x, card_y, 1280, 800);
    ads.pointer(PointerAction::Release, cx, cy, 1280, 800);
    EXPECT_TRUE(ads.card_up());
    ads.pointer(PointerAction::Press, cx, cy, 1280, 800);
    ads.pointer(PointerAction::Release, cx, cy, 1280, 800);
    EXPECT_FALSE(ads.card_up());
}

// --- Colours and sprite areas.

TEST(RoomView, ReadsBackgroundColours) {
    struct Case {
        std::string text;
        std::optional<std::array<int, 3>> rgb;
    };
    for (const Case& c : std::vector<Case>{{"#bfe6ff", std::array{0xbf, 0xe6, 0xff}},
                                           {"#A8E07A", std::array{0xa8, 0xe0, 0x7a}},
                                           {"#000000", std::array{0, 0, 0}},
                                           {"#bfe6f", std::nullopt},
                                           {"#bfe6fg", std::nullopt},
                                           {"bfe6ff0", std::nullopt},
                                           {"pictures/x.svg", std::nullopt}}) {
        const auto got = parse_colour(c.text);
        ASSERT_EQ(got.has_value(), c.rgb.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->r, (*c.rgb)[0]) << c.text;
            EXPECT_EQ(got->g, (*c.rgb)[1]) << c.text;
            EXPECT_EQ(got->b, (*c.rgb)[2]) << c.text;
        }
    }
}

}  // namespace
}  // namespace tb::desktop
