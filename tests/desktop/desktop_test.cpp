// The parts of the desktop game: its command line, the fixed step, the letterbox, the sound
// channels, the primary pointer, and the drawing of a room into a software
// renderer.
#include <SDL.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "content/load.h"
#include "frontend/channel_plan.h"
#include "frontend/frame_clock.h"
#include "house_ads.h"
#include "letterbox.h"
#include "mixer_audio.h"
#include "options.h"
#include "picture_cache.h"
#include "pointer_input.h"
#include "replay/trace.h"
#include "room_view.h"

namespace tb::desktop {
namespace {

using frontend::ChannelPlan;
using frontend::FrameClock;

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

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path =
            fs::temp_directory_path() / (std::string("tb_desktop_") + info->test_suite_name() +
                                         "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    fs::path write(const std::string& name, const std::string& text) const {
        fs::path p = m_path / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    fs::path m_path;
};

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

// --- The mixer, with SDL's dummy sound output.

// A WAV file of `seconds` of a quiet tone, mono at 22.05 kHz unless told otherwise.
std::string wav(double seconds, std::uint16_t channels = 1, std::uint32_t rate = 22050) {
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds) * channels;
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * 2 * channels);
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.1))));
    return out;
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // The sound playing on each channel, if any.
    static std::vector<std::optional<SoundId>> chunks(const MixerAudio& audio) {
        std::vector<std::optional<SoundId>> out;
        for (int c = 0; c < MixerAudio::kChannels; ++c) out.push_back(audio.sound_on(c));
        return out;
    }
};

TEST_F(Mixer, PlaysByPriorityOnSixteenChannelsAndStopsEveryCopy) {
    TempFolder folder;
    folder.write("sounds/snd_low.wav", wav(5));
    folder.write("sounds/snd_high.wav", wav(5));
    folder.write("sounds/snd_other.wav", wav(5));
    Registry registry;
    const SoundId low = registry.sound("snd_low"), high = registry.sound("snd_high"),
                  other = registry.sound("snd_other"), silent = registry.sound("snd_silent");
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path() / "sounds", log);
    ASSERT_TRUE(audio.is_open());

    for (int i = 0; i < MixerAudio::kChannels; ++i) audio.play(low, 0);
    auto now = chunks(audio);
    const std::optional<SoundId> low_chunk = now[0];
    ASSERT_EQ(low_chunk, low);
    EXPECT_EQ(std::count(now.begin(), now.end(), low_chunk), MixerAudio::kChannels);

    // Every channel is busy: a sound of the same priority is not played...
    audio.play(other, 0);
    EXPECT_EQ(chunks(audio), now);
    // ...one of a higher priority takes the oldest channel, and the next one the next.
    audio.play(high, 1);
    audio.play(high, 1);
    now = chunks(audio);
    const std::optional<SoundId> high_chunk = now[0];
    EXPECT_EQ(high_chunk, high);
    EXPECT_EQ(now[1], high_chunk);
    EXPECT_EQ(std::count(now.begin(), now.end(), low_chunk), MixerAudio::kChannels - 2);

    // Stopping a sound stops every copy; the others play on.
    audio.stop(low);
    now = chunks(audio);
    EXPECT_EQ(std::count(now.begin(), now.end(), low_chunk), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), high_chunk), 2);

    // A sound without a recording is silent and told once.
    audio.play(silent, 1);
    audio.play(silent, 1);
    const std::string text = said.str();
    EXPECT_NE(text.find("no recording of snd_silent"), std::string::npos) << text;
    EXPECT_EQ(text.find("snd_silent"), text.rfind("snd_silent")) << text;
}

TEST_F(Mixer, NothingIsHeardWhileTheGameIsCovered) {
    TempFolder folder;
    folder.write("sounds/snd_question.wav", wav(5));
    Registry registry;
    const SoundId question = registry.sound("snd_question");
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path() / "sounds", log);
    ASSERT_TRUE(audio.is_open());
    auto heard = [&audio] {
        const auto now = chunks(audio);
        return std::count_if(now.begin(), now.end(),
                             [](const std::optional<SoundId>& c) { return c.has_value(); });
    };

    audio.play(question, 1);
    EXPECT_EQ(heard(), 1);
    // The cover comes: what plays stops, and nothing new starts under it.
    audio.set_covered(true);
    EXPECT_EQ(heard(), 0);
    audio.play(question, 1);
    audio.play(question, 0);
    EXPECT_EQ(heard(), 0);
    audio.set_covered(true);
    EXPECT_EQ(heard(), 0);
    // It goes: the next sound is heard again.
    audio.set_covered(false);
    audio.play(question, 1);
    EXPECT_EQ(heard(), 1);
}

TEST_F(Mixer, HighPrioritySoundsAreNeverCut) {
    TempFolder folder;
    folder.write("snd_a.wav", wav(5));
    folder.write("snd_b.wav", wav(5));
    Registry registry;
    const SoundId a = registry.sound("snd_a"), b = registry.sound("snd_b");
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path(), log);
    for (int i = 0; i < MixerAudio::kChannels; ++i) audio.play(a, 1);
    const auto before = chunks(audio);
    audio.play(b, 1);
    audio.play(b, 0);
    EXPECT_EQ(chunks(audio), before);
}

// The parents' two volumes: the voices at one, the effects (the click) at the other, from the
// moment they are set, for what already plays as well as for what comes.
TEST_F(Mixer, VoicesAndEffectsPlayAtTheParentsVolumes) {
    TempFolder folder;
    folder.write("snd_say.wav", wav(5));
    folder.write("snd_button.wav", wav(5));
    Registry registry;
    const SoundId say = registry.sound("snd_say"), click = registry.sound("snd_button");
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path(), log);
    ASSERT_TRUE(audio.is_open());
    audio.play(say, 1);
    audio.play(click, 1);
    ASSERT_EQ(chunks(audio)[1], click);
    constexpr int kFull = MixerAudio::kFullVolume;
    EXPECT_EQ(audio.volume_on(0), kFull);
    EXPECT_EQ(audio.volume_on(1), kFull);
    audio.set_volumes(25, 50);
    EXPECT_EQ(audio.volume_on(0), kFull / 4);
    EXPECT_EQ(audio.volume_on(1), kFull / 2);
    audio.play(click, 1);
    audio.play(say, 1);
    EXPECT_EQ(audio.volume_on(2), kFull / 2);
    EXPECT_EQ(audio.volume_on(3), kFull / 4);
    audio.set_volumes(0, 100);
    EXPECT_EQ(audio.volume_on(3), 0);
    EXPECT_EQ(audio.volume_on(2), kFull);
}

// Every sound of the game played, each from a stereo recording at 44.1 kHz: each is held mono
// at the mixer's rate, and what is held beside the sounds still playing stays within the bound.
TEST_F(Mixer, VoicesAreHeldMonoAtTheMixersRateAndOnlyAsManyAsTheBoundAllows) {
    TempFolder folder;
    const Registry& registry = game_registry();
    const std::size_t count = registry.sounds().size();
    ASSERT_GT(count, 100u);
    for (SoundId s = 0; s < count; ++s)
        folder.write(registry.sounds().name(s) + ".wav", wav(0.05 + 0.01 * (s % 7), 2, 44100));
    Content content;
    std::ostringstream said;
    Log log(said);
    constexpr std::size_t kKeep = 64 * 1024;
    MixerAudio audio(registry, content, folder.path(), folder.path(), log, kKeep);
    ASSERT_TRUE(audio.is_open());
    EXPECT_EQ(audio.rate(), MixerAudio::kRate);

    auto playing_bytes = [&audio] {
        std::set<SoundId> held;
        for (const std::optional<SoundId>& c : chunks(audio))
            if (c) held.insert(*c);
        std::size_t n = 0;
        for (SoundId c : held) n += audio.recording_bytes(c);
        return n;
    };
    for (SoundId s = 0; s < count; ++s) {
        audio.play(s, 1);
        EXPECT_LE(audio.held_bytes(), kKeep + playing_bytes()) << registry.sounds().name(s);
        if (s == 0) {
            const std::optional<SoundId> first = chunks(audio)[0];
            ASSERT_EQ(first, s);
            // 0.05 s at 44.1 kHz, 16 bits, one channel.
            EXPECT_EQ(audio.recording_bytes(*first), 2205u * 2u);
        }
        if (s % 3 == 0) audio.stop(s);  // some end early, letting channels go
    }
    EXPECT_EQ(audio.decodings(), count);
    EXPECT_LT(audio.held_count(), count / 4);
    // Once nothing plays, what is held is within the bound, and a sound played again at once is
    // not decoded again.
    for (SoundId s = 0; s < count; ++s) audio.stop(s);
    const SoundId again = 5;
    audio.play(again, 1);
    EXPECT_LE(audio.held_bytes(), kKeep);
    const std::size_t decoded = audio.decodings();
    audio.stop(again);
    audio.play(again, 1);
    EXPECT_EQ(audio.decodings(), decoded);
    EXPECT_TRUE(said.str().empty()) << said.str();
}

// A sound still playing is never let go, however many are played after it.
TEST_F(Mixer, ASoundStillPlayingIsKept) {
    TempFolder folder;
    folder.write("snd_story.wav", wav(5, 2, 44100));
    Registry registry;
    const SoundId story = registry.sound("snd_story");
    std::vector<SoundId> clicks;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "snd_click_" + std::to_string(i);
        folder.write(name + ".wav", wav(0.2));
        clicks.push_back(registry.sound(name));
    }
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path(), log, 1024);
    audio.play(story, 1);
    ASSERT_EQ(chunks(audio)[0], story);
    const std::size_t playing = audio.recording_bytes(story);
    ASSERT_GT(playing, 0u);
    for (SoundId click : clicks) {
        audio.play(click, 0);
        audio.stop(click);
    }
    EXPECT_EQ(audio.sound_on(0), story);
    EXPECT_EQ(audio.recording_bytes(story), playing);
    // Beside it, at most the click played last, let go when the next sound plays.
    EXPECT_LE(audio.held_count(), 2u);
    EXPECT_LE(audio.held_bytes(), playing + 44100 * 2 / 5);
}

// A WAV file of `seconds` of one constant sample, mono at 44.1 kHz (held as it is, unconverted).
std::string flat_wav(double seconds, std::int16_t value) {
    const std::uint32_t samples = static_cast<std::uint32_t>(44100 * seconds);
    std::string out = wav(0, 1, 44100);  // the header of an empty recording
    auto put_u32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put_u32(4, 36 + samples * 2);
    put_u32(40, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        out += static_cast<char>(static_cast<std::uint16_t>(value) & 0xff);
        out += static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
    }
    return out;
}

TEST(MixChannels, SumsTheChannelsAtTheirVolumesAndHoldsTheSumWithin16Bits) {
    constexpr int kFull = MixChannel::kFullVolume;
    struct Case {
        const char* what;
        std::vector<std::int16_t> a;
        int a_volume;
        std::vector<std::int16_t> b;  // empty: the channel is idle
        int b_volume;
        std::vector<std::int16_t> out;
    };
    const std::vector<Case> cases{
        {"two at full volume add",
         {1000, -1000, 0, 32767},
         kFull,
         {2000, -500, 7, 0},
         kFull,
         {3000, -1500, 7, 32767}},
        {"the sum is clipped at both ends",
         {30000, -30000, 20000, -32768},
         kFull,
         {10000, -10000, 12768, -1},
         kFull,
         {32767, -32768, 32767, -32768}},
        {"each at its volume",
         {1000, -1000, 400, -32768},
         kFull / 2,
         {1000, 1000, 0, 0},
         kFull / 4,
         {750, -250, 200, -16384}},
        {"a loud one turned down is not clipped",
         {32767, -32768, 30000, 0},
         kFull / 2,
         {32767, -32768, 30000, 0},
         kFull / 2,
         {32767, -32768, 30000, 0}},
        {"muted", {1000, -1000, 5, 5}, 0, {}, kFull, {0, 0, 0, 0}},
        {"one alone", {5, 6, 7, 8}, kFull, {}, kFull, {5, 6, 7, 8}},
        {"silence after a channel ends", {100, 200}, kFull, {-7}, kFull, {93, 200, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<MixChannel, 3> channels{};  // the third stays idle
        channels[0] = MixChannel{c.a.data(), c.a.size(), 0, c.a_volume};
        if (!c.b.empty()) channels[1] = MixChannel{c.b.data(), c.b.size(), 0, c.b_volume};
        std::vector<std::int16_t> out(c.out.size(), 12345);
        mix_channels(channels, out);
        EXPECT_EQ(out, c.out) << c.what;
        // A channel that reached its end is idle; nothing was read past it.
        for (const MixChannel& channel : channels) EXPECT_FALSE(channel.busy()) << c.what;
    }
}

TEST(MixChannels, GoesOnWhereTheLastBlockEnded) {
    // Longer than a block of the sum, asked for in pieces that do not divide it.
    std::vector<std::int16_t> ramp(3000), steady(1500, -100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i);
    std::array<MixChannel, 2> channels{MixChannel{ramp.data(), ramp.size(), 0, 128},
                                       MixChannel{steady.data(), steady.size(), 0, 128}};
    std::vector<std::int16_t> heard;
    for (std::size_t size : {1u, 700u, 1024u, 13u, 2000u}) {
        std::vector<std::int16_t> out(size);
        mix_channels(channels, out);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    ASSERT_EQ(heard.size(), 3738u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const int expected =
            (i < ramp.size() ? static_cast<int>(i) : 0) - (i < steady.size() ? 100 : 0);
        ASSERT_EQ(heard[i], expected) << "sample " << i;
    }
    EXPECT_FALSE(channels[0].busy());
    EXPECT_FALSE(channels[1].busy());
}

// The parents' volumes heard in the output itself: on what plays, from the moment they change.
TEST_F(Mixer, TheOutputIsTheSumOfWhatPlaysAtTheVolumesOfTheMoment) {
    TempFolder folder;
    folder.write("snd_say.wav", flat_wav(10, 8000));
    folder.write("snd_button.wav", flat_wav(10, 4000));
    folder.write("snd_loud.wav", flat_wav(10, 30000));
    Registry registry;
    const SoundId say = registry.sound("snd_say"), click = registry.sound("snd_button"),
                  loud = registry.sound("snd_loud");
    Content content;
    std::ostringstream said;
    Log log(said);
    MixerAudio audio(registry, content, folder.path(), folder.path(), log);
    ASSERT_TRUE(audio.is_open());
    // Every sample of the next block of output.
    auto heard = [&audio] {
        std::vector<std::int16_t> out(600, 12345);
        audio.mix(out);
        std::set<int> values(out.begin(), out.end());
        return values;
    };
    using Values = std::set<int>;
    EXPECT_EQ(heard(), Values{0});
    audio.play(say, 1);
    EXPECT_EQ(heard(), Values{8000});
    audio.play(click, 1);
    EXPECT_EQ(heard(), Values{12000});
    audio.set_volumes(25, 50);
    EXPECT_EQ(heard(), (Values{8000 / 4 + 4000 / 2}));
    audio.set_volumes(0, 100);
    EXPECT_EQ(heard(), Values{4000});
    audio.set_volumes(100, 100);
    audio.play(loud, 1);
    EXPECT_EQ(heard(), Values{32767});  // 42000, held within 16 bits
    audio.stop(loud);
    audio.stop(click);
    EXPECT_EQ(heard(), Values{8000});
    audio.set_covered(true);
    EXPECT_EQ(heard(), Values{0});
    EXPECT_TRUE(said.str().empty()) << said.str();
}

// MP3 recordings of a 440 Hz tone at half of full scale, half a second long, made with
//   sox -n -r 22050 -c 1 -b 16 t1.wav synth 0.5 sine 440 vol 0.5
//   lame -b 64 t1.wav tone_22050_mono.mp3
//   sox -n -r 48000 -c 2 -b 16 t2.wav synth 0.5 sine 440 vol 0.5
//   lame --resample 48 -b 128 t2.wav tone_48000_stereo.mp3
// Each is decoded without the encoder's delay and padding, made mono at the rate asked for.
TEST(Recordings, MP3IsDecodedMonoAtTheRateAskedFor) {
    const fs::path here = fs::path(TB_DESKTOP_TEST_DIR) / "recordings";
    for (const char* name : {"tone_22050_mono.mp3", "tone_48000_stereo.mp3"}) {
        for (int rate : {44100, 48000, 22050}) {
            Samples samples;
            std::string problem;
            ASSERT_TRUE(load_recording(here / name, rate, samples, problem))
                << name << ": " << problem;
            EXPECT_NEAR(static_cast<double>(samples.size()), rate * 0.5, rate * 0.002)
                << name << " at " << rate;
            // Still the tone: its peak, and its crossings of zero (two a cycle), away from the
            // ends.
            const std::size_t from = samples.size() / 10, to = samples.size() * 9 / 10;
            int peak = 0, crossings = 0;
            for (std::size_t i = from; i < to; ++i) {
                peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
                if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
            }
            EXPECT_NEAR(peak, 16384, 1600) << name << " at " << rate;
            const double seconds = static_cast<double>(to - from) / rate;
            EXPECT_NEAR(crossings, 2 * 440 * seconds, 4) << name << " at " << rate;
        }
    }
}

TEST(Recordings, WhatIsNoMP3OrWAVIsRefusedInWords) {
    std::string junk_wav = wav(0.1);
    junk_wav.resize(30);  // its header cut short
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "not an MP3 or WAV"},
        {"OggS and then a Vorbis stream", "not an MP3 or WAV"},
        {"fLaC and then a stream", "not an MP3 or WAV"},
        {std::string("ID3\4\0\0\0\0\0\0", 10), "cannot be"},
        {"ID3\x7f\x89\x01\xff\xfe\x07 no frames of any sound at all", "cannot be"},
        {junk_wav, "cannot be played"},
        {wav(0), "cannot be played"},
    };
    for (const auto& [bytes, says] : cases) {
        Samples samples{1, 2, 3};
        std::string problem;
        EXPECT_FALSE(decode_recording(bytes, 44100, samples, problem)) << bytes;
        EXPECT_NE(problem.find(says), std::string::npos) << bytes << ": " << problem;
        EXPECT_TRUE(samples.empty()) << bytes;
    }
}

// A sound named by the content as an MP3 plays; its recording is held at the output's rate.
TEST_F(Mixer, PlaysMP3Recordings) {
    Registry registry;
    const SoundId tone = registry.sound("snd_tone"), stereo = registry.sound("snd_stereo");
    Content content;
    content.sound_files = {{"snd_tone", "tone_22050_mono.mp3"},
                           {"snd_stereo", "tone_48000_stereo.mp3"}};
    std::ostringstream said;
    Log log(said);
    const fs::path here = fs::path(TB_DESKTOP_TEST_DIR) / "recordings";
    MixerAudio audio(registry, content, here, here, log);
    ASSERT_TRUE(audio.is_open());
    audio.play(tone, 1);
    audio.play(stereo, 1);
    EXPECT_TRUE(said.str().empty()) << said.str();
    for (SoundId s : {tone, stereo})
        EXPECT_NEAR(static_cast<double>(audio.recording_bytes(s)), audio.rate() * 0.5 * 2,
                    audio.rate() * 0.002 * 2);
    EXPECT_EQ(audio.decodings(), 2u);
}

TEST(Recordings, AreFoundByTheContentsFileOrByName) {
    TempFolder folder;
    const fs::path content_folder = folder.path() / "content", sounds = folder.path() / "sounds";
    folder.write("content/voices/hello.ogg", "x");
    folder.write("sounds/given.mp3", "x");
    folder.write("sounds/snd_plain.mp3", "x");
    folder.write("sounds/snd_wav.wav", "x");
    Content content;
    content.sound_files = {
        {"snd_hello", "voices/hello.ogg"}, {"snd_given", "given.mp3"}, {"snd_gone", "gone.mp3"}};
    struct Case {
        std::string name;
        fs::path found;
    };
    for (const Case& c : std::vector<Case>{{"snd_hello", content_folder / "voices/hello.ogg"},
                                           {"snd_given", sounds / "given.mp3"},
                                           {"snd_plain", sounds / "snd_plain.mp3"},
                                           {"snd_wav", sounds / "snd_wav.wav"},
                                           {"snd_gone", {}},
                                           {"snd_none", {}}})
        EXPECT_EQ(find_recording(c.name, content, content_folder, sounds), c.found) << c.name;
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

// --- Drawing a room.

// A 100x100 picture: left half red, right half blue, on a transparent ground above y = 20.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="20" width="50" height="80" fill="#ff0000"/>)"
    R"(<rect x="50" y="20" width="50" height="80" fill="#0000ff"/></svg>)";

class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        m_target = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_target, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
        m_folder.write("halves.svg", kHalves);
        m_folder.write("broken.svg", "<svg this is not");
    }
    void TearDown() override {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
    }

    // Draws the first room of the content into the 640x400 target (a 1280x800 room at half
    // size) and returns what the log said.
    std::string draw(const std::string& content_json) {
        const Registry& registry = game_registry();
        const Content content =
            parse_content(content_json, (m_folder.path() / "c.json").string(), registry);
        std::ostream none(nullptr);
        replay::TraceRecorder platform(registry, none);
        Game game(registry, content, Platform{platform, platform, platform}, 1);
        game.start();
        std::ostringstream said;
        Log log(said);
        PictureCache pictures(m_renderer, m_folder.path(), log);
        RoomView view(m_renderer, pictures, log);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        view.draw(game, game.draw_list(), Letterbox::fit(1280, 800, 640, 400), 0);
        SDL_RenderPresent(m_renderer);
        m_rasterisations = pictures.rasterisations();
        return said.str();
    }
    SDL_Color pixel(int x, int y) const {
        const auto* p =
            static_cast<const std::uint8_t*>(m_target->pixels) + y * m_target->pitch + 4 * x;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    static std::string room(const std::string& instances, const std::string& sprites) {
        return R"({"rooms": [{"name": "rm_a", "width": 1280, "height": 800, "speed": 60,
                   "background": "#102030", "instances": [)" +
               instances + R"(]}], "sprites": {)" + sprites + "}}";
    }

    TempFolder m_folder;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::size_t m_rasterisations = 0;
};

bool near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

std::string rgb(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST_F(Drawing, ASpriteIsScaledAboutItsOriginAndMirroredByANegativeScale) {
    // Origin (50, 100): the bottom middle. Scale -2 x 1.5 at (400, 600) covers room x 300..500,
    // y 450..600 (its picture from y 480), drawn at half size: x 150..250, y 240..300.
    draw(room(R"({"object": "obj_apple_main", "x": 400, "y": 600, "sprite": "spr_h",
                  "xscale": -2, "yscale": 1.5})",
              R"("spr_h": {"width": 100, "height": 100, "origin": [50, 100],
                           "picture": "halves.svg"})"));
    struct Probe {
        int x, y;
        int r, g, b;
        const char* what;
    };
    for (const Probe& p : std::vector<Probe>{
             {160, 280, 0, 0, 255, "mirrored: blue on the left"},
             {240, 280, 255, 0, 0, "mirrored: red on the right"},
             {200, 232, 0x10, 0x20, 0x30, "the transparent top shows the background"},
             {145, 280, 0x10, 0x20, 0x30, "left of the sprite"},
             {255, 280, 0x10, 0x20, 0x30, "right of the sprite"},
             {200, 305, 0x10, 0x20, 0x30, "below the origin"},
         })
        EXPECT_TRUE(near(pixel(p.x, p.y), p.r, p.g, p.b))
            << p.what << ": (" << p.x << ", " << p.y << ") is " << rgb(pixel(p.x, p.y));
}

TEST_F(Drawing, InstancesAreDrawnBackToFrontByDepth) {
    // The same place: the red-left instance at depth -1 is in front of the mirrored one at 5,
    // although it was placed first.
    draw(room(
        R"({"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_h", "depth": -1},
                 {"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_h", "depth": 5,
                  "xscale": -1})",
        R"("spr_h": {"width": 100, "height": 100, "origin": [50, 50], "picture": "halves.svg"})"));
    EXPECT_TRUE(near(pixel(305, 210), 255, 0, 0)) << rgb(pixel(305, 210));
    EXPECT_TRUE(near(pixel(335, 210), 0, 0, 255)) << rgb(pixel(335, 210));
}

// A piece dragged off the room, or sparks flown beyond it, are not rasterised: nothing of them
// would show. One reaching into the room by a little is.
TEST_F(Drawing, APictureOffTheRoomIsNotRasterised) {
    struct Case {
        double x, y;
        std::size_t rasterised;
    };
    for (const Case& c : std::vector<Case>{{-60, 400, 0},
                                           {1340, 400, 0},
                                           {640, -51, 0},
                                           {640, 5000, 0},
                                           {-40, 400, 1},
                                           {640, 840, 1}}) {
        const std::string said =
            draw(room(R"({"object": "obj_apple_main", "x": )" + std::to_string(c.x) + R"(, "y": )" +
                          std::to_string(c.y) + R"(, "sprite": "spr_h"})",
                      R"("spr_h": {"width": 100, "height": 100, "origin": [50, 50],
                                   "picture": "halves.svg"})"));
        EXPECT_EQ(m_rasterisations, c.rasterised) << c.x << ", " << c.y;
        EXPECT_TRUE(said.empty()) << said;
    }
}

TEST_F(Drawing, ASilhouetteIsOneFlatShadowColour) {
    draw(room(R"({"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_s"})",
              R"("spr_s": {"width": 100, "height": 100, "origin": [50, 50], "picture": "halves.svg",
                           "silhouette": true})"));
    auto shadow = [](int ground, int shade) {
        return static_cast<int>(
            std::lround(ground * (1 - kShadowStrength) + shade * kShadowStrength));
    };
    // Red and blue halves alike come out as the shadow over the background.
    for (int x : {305, 335})
        EXPECT_TRUE(near(pixel(x, 210), shadow(0x10, kShadowRed), shadow(0x20, kShadowGreen),
                         shadow(0x30, kShadowBlue), 3))
            << rgb(pixel(x, 210));
}

TEST_F(Drawing, APictureThatCannotBeDrawnIsToldOnceAndLeavesASoftPlaceholder) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL_image 2.6 keeps the text of an SVG it cannot parse; that is its leak, not ours.
    __lsan_disable();
#endif
    const std::string said =
        draw(room(R"({"object": "obj_apple_main", "x": 200, "y": 200, "sprite": "spr_gone"},
                     {"object": "obj_apple_main", "x": 600, "y": 200, "sprite": "spr_gone"},
                     {"object": "obj_apple_main", "x": 1000, "y": 200, "sprite": "spr_broken"})",
                  R"("spr_gone": {"width": 100, "height": 100, "origin": [50, 50],
                                  "picture": "pictures/gone.svg"},
                     "spr_broken": {"width": 100, "height": 100, "origin": [50, 50],
                                    "picture": "broken.svg"})"));
    EXPECT_NE(said.find("gone.svg"), std::string::npos) << said;
    EXPECT_EQ(said.find("gone.svg"), said.rfind("gone.svg")) << "told more than once: " << said;
    EXPECT_NE(said.find("broken.svg"), std::string::npos) << said;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // The placeholder is lighter than the background where the picture would be; the room
    // around it is untouched.
    const SDL_Color inside = pixel(100, 100), outside = pixel(100, 60);
    EXPECT_GT(inside.r, 0x10 + 40) << rgb(inside);
    EXPECT_TRUE(near(outside, 0x10, 0x20, 0x30, 2)) << rgb(outside);
}

TEST_F(Drawing, NothingIsDrawnOutsideTheRoom) {
    // In a target wider than the room, with bars at the sides, a sprite half outside the room's
    // left edge does not spill into the bar.
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_target);
    m_target = SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_RGBA32);
    m_renderer = SDL_CreateSoftwareRenderer(m_target);
    const Registry& registry = game_registry();
    const Content content = parse_content(
        room(
            R"({"object": "obj_apple_main", "x": 0, "y": 400, "sprite": "spr_h"})",
            R"("spr_h": {"width": 200, "height": 200, "origin": [100, 100], "picture": "halves.svg"})"),
        (m_folder.path() / "c.json").string(), registry);
    std::ostream none(nullptr);
    replay::TraceRecorder platform(registry, none);
    Game game(registry, content, Platform{platform, platform, platform}, 1);
    game.start();
    std::ostringstream said;
    Log log(said);
    PictureCache pictures(m_renderer, m_folder.path(), log);
    RoomView view(m_renderer, pictures, log);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const Letterbox box = Letterbox::fit(1280, 800, 800, 400);
    ASSERT_DOUBLE_EQ(box.x, 80);
    view.draw(game, game.draw_list(), box, 0);
    EXPECT_TRUE(near(pixel(70, 200), 0, 0, 0, 0)) << "the bar: " << rgb(pixel(70, 200));
    EXPECT_TRUE(near(pixel(90, 200), 0, 0, 255)) << "the room: " << rgb(pixel(90, 200));
}

// --- The picture cache.

// A small surface to draw into with SDL's software renderer, freed when it goes.
struct SoftwareCanvas {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SoftwareCanvas() = default;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    ~SoftwareCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

TEST(PictureCache, RasterisesEachSizeOnceAndReusesOneJustAbove) {
    TempFolder folder;
    folder.write("halves.svg", kHalves);
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        std::ostringstream said;
        Log log(said);
        PictureCache cache(renderer, folder.path(), log);
        auto size = [](SDL_Texture* t) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            return std::pair{w, h};
        };
        SDL_Texture* a = cache.get("halves.svg", 200, 200, Look::Picture, 0);
        ASSERT_NE(a, nullptr);
        // At rest, a raster of exactly the size shown.
        EXPECT_EQ(size(a), (std::pair{200, 200}));
        // A wiggle to 1.05 and back rasterises once more, for its largest size; on the way back
        // that raster serves, and at rest the first one again.
        SDL_Texture* grown = cache.get("halves.svg", 210, 210, Look::Picture, 1);
        EXPECT_NE(grown, a);
        for (double s : {1.04, 1.02, 1.01})
            EXPECT_EQ(cache.get("halves.svg", 200 * s, 200 * s, Look::Picture, 1), grown) << s;
        for (double s : {0.96, 0.98, 1.0})
            EXPECT_EQ(cache.get("halves.svg", 200 * s, 200 * s, Look::Picture, 1), a) << s;
        EXPECT_EQ(cache.rasterisations(), 2u);
        // A window twice as large rasterises anew, crisp at that size; the silhouette too.
        SDL_Texture* big = cache.get("halves.svg", 400, 400, Look::Picture, 2);
        EXPECT_NE(big, a);
        EXPECT_GE(size(big).first, 400);
        EXPECT_NE(cache.get("halves.svg", 200, 200, Look::Silhouette, 2), a);
        EXPECT_EQ(cache.rasterisations(), 4u);
        // Stretched wider than its own shape, it still covers the width asked for, in one go
        // now that its shape is known.
        SDL_Texture* wide = cache.get("halves.svg", 300, 150, Look::Picture, 2);
        EXPECT_GE(size(wide).first, 300);
        EXPECT_GE(size(wide).second, 150);
        EXPECT_EQ(cache.rasterisations(), 5u);
        // A fresh picture stretched at its first drawing takes a second try.
        folder.write("copy.svg", kHalves);
        SDL_Texture* first = cache.get("copy.svg", 150, 300, Look::Picture, 2);
        EXPECT_GE(size(first).first, 150);
        EXPECT_GE(size(first).second, 300);
        EXPECT_EQ(cache.rasterisations(), 7u);
        // A picture not drawn for a while is let go; the one in use stays.
        cache.get("halves.svg", 400, 400, Look::Picture, PictureCache::kKeepMs);
        cache.trim(PictureCache::kKeepMs + 5);
        EXPECT_EQ(cache.texture_count(), 1u);
        // One let go is made again when it is drawn again.
        EXPECT_NE(cache.get("copy.svg", 150, 300, Look::Picture, PictureCache::kKeepMs + 6),
                  nullptr);
        EXPECT_EQ(cache.rasterisations(), 8u);
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

// Rooms going by faster than pictures age (the game played unpaced): the pictures held stay
// within the cache's bound, beside those of the frame drawn last, which are never let go.
TEST(PictureCache, HoldsNoMoreThanItsBoundHoweverFastPicturesChange) {
    TempFolder folder;
    folder.write("halves.svg", kHalves);
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        std::ostringstream said;
        Log log(said);
        constexpr std::size_t kKeep = 200 * 200 * 4;
        PictureCache cache(renderer, folder.path(), log, kKeep);
        for (std::uint32_t frame = 1; frame <= 40; ++frame) {
            // Each frame a picture at a size of its own, and a small one in every frame.
            const double side = 100 + 20 * frame;
            ASSERT_NE(cache.get("halves.svg", side, side, Look::Picture, frame), nullptr);
            ASSERT_NE(cache.get("halves.svg", 30, 30, Look::Silhouette, frame), nullptr);
            cache.trim(frame);
            // A raster may come out a pixel or so above the size asked.
            const std::size_t on_screen =
                static_cast<std::size_t>((side + 2) * (side + 2) * 4) + 32 * 32 * 4;
            EXPECT_LE(cache.texture_bytes(), std::max(kKeep, on_screen)) << "frame " << frame;
            // The frame drawn last is all still held: drawing it again rasterises nothing.
            const std::size_t made = cache.rasterisations();
            cache.get("halves.svg", side, side, Look::Picture, frame);
            cache.get("halves.svg", 30, 30, Look::Silhouette, frame);
            EXPECT_EQ(cache.rasterisations(), made) << "frame " << frame;
        }
        EXPECT_LT(cache.texture_count(), 5u);
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

// A picture asked for beyond the largest raster (a background in a huge window, a sprite
// stretched far from its shape) comes out smaller than asked; that raster serves each later
// frame instead of being made again.
TEST(PictureCache, APictureClampedInSizeIsRasterisedOnce) {
    TempFolder folder;
    folder.write("halves.svg", kHalves);
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        std::ostringstream said;
        Log log(said);
        PictureCache cache(renderer, folder.path(), log);
        struct Case {
            double width, height;
        };
        for (const Case& c :
             std::vector<Case>{{6000, 6000}, {8000, 100}, {100, 9000}, {5000, 3000}}) {
            ASSERT_NE(cache.get("halves.svg", c.width, c.height, Look::Picture, 0), nullptr);
            const std::size_t made = cache.rasterisations();
            for (std::uint32_t frame = 1; frame <= 5; ++frame)
                cache.get("halves.svg", c.width, c.height, Look::Picture, frame);
            EXPECT_EQ(cache.rasterisations(), made) << c.width << "x" << c.height;
        }
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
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
    Game game(registry, content, Platform{platform, platform, ads.sdk()}, 1);
    game.start();
    // Run frames, handing the SDK's results to the game, until the card is up.
    std::uint64_t frame = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ads.before_frame(game, ++frame);
            game.run_frame();
        }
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
