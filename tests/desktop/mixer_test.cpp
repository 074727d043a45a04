// The desktop game's sound: its mixer on SDL's dummy sound output, the mixing itself, and the
// recordings it reads.
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "content/load.h"
#include "mixer_audio.h"

#include "desktop_support.h"

namespace tb::desktop {
namespace {

using namespace testing_support;

namespace fs = std::filesystem;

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

std::string read_test_recording(const char* name) {
    std::ifstream in(fs::path(TB_DESKTOP_TEST_DIR) / "recordings" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
        // A small file that would last hours: 6,000 samples at 1 Hz (hundreds of megabytes at
        // the output's rate) is refused before any of that is made.
        {wav(6000, 1, 1), "longer than two minutes"},
        // Frames at 22.05 kHz and then at 48 kHz: the second half would play at the wrong speed.
        {read_test_recording("tone_22050_mono.mp3") + read_test_recording("tone_48000_stereo.mp3"),
         "sample rate changes partway"},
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

}  // namespace
}  // namespace tb::desktop
