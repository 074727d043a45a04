// The game's sounds, mixed by the game itself into SDL's sound output: 16 channels, each
// recording played once at its priority (host/channel_plan.h says which channel a sound
// takes), every copy of a recording stopped by name. Sounds play on across room changes: nothing
// here knows of rooms. Volume and mute are the system's: the mixer plays at full level into the
// system's sound output, at the parents' two volumes (voices, effects) of that.
//
// A recording is found by its sound name: the file the content names for it (in the content
// file's folder, else in the sounds folder), else <sounds folder>/<name>.mp3 (or .wav). MP3 and
// WAV are the kinds the mixer decodes (recording_file.h); a file of another kind the content
// names is silent and told, as a broken one is. It is read the first time it plays. A sound
// without a recording is silent and told once.
//
// The output is mono, so a recording is held decoded at the output's rate in one channel. Only
// the recordings played most recently are held, up to a number of bytes: when a new one comes
// over it, the one played longest ago goes, never one still playing on a channel. Whatever is
// played, the voices held come to at most that bound beside the ones playing.
//
// SDL asks for the mix on a thread of its own, through a callback (so that a sound stopped, a
// cover or a volume is heard at the next block of about 23 ms, whatever the game's frames do).
// The game's side changes what the channels play only while it holds SDL's lock of the device;
// the callback runs under the same lock.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "host/channel_plan.h"
#include "log.h"
#include "recording_file.h"
#include "runtime/content.h"
#include "runtime/platform.h"
#include "runtime/registry.h"

namespace tb::desktop {

// Where the recording of the named sound is, or an empty path when there is none.
std::filesystem::path find_recording(const std::string& name, const Content& content,
                                     const std::filesystem::path& content_folder,
                                     const std::filesystem::path& sounds_folder);

// One channel of the mix: the samples it plays (none when idle), how far it has come, and its
// loudness out of kFullVolume.
struct MixChannel {
    static constexpr int kFullVolume = 128;
    const std::int16_t* samples = nullptr;
    std::size_t length = 0;
    std::size_t at = 0;
    int volume = kFullVolume;
    bool busy() const { return samples != nullptr; }
    void stop() { *this = MixChannel{nullptr, 0, 0, volume}; }
};

// Writes the next out.size() samples of the channels' sum into `out`, each channel at its
// volume and the sum held within 16 bits; moves each channel on, and makes one that reaches its
// end idle. Silence where nothing plays.
void mix_channels(std::span<MixChannel> channels, std::span<std::int16_t> out);

class MixerAudio final : public Audio {
  public:
    static constexpr int kChannels = 16;
    static constexpr int kRate = 44100;  // the rate the recordings are made at
    static constexpr int kFullVolume = MixChannel::kFullVolume;
    // About 24 seconds of speech: the prompts, praise and clicks of a room or two.
    static constexpr std::size_t kKeepBytes = std::size_t{2} << 20;

    MixerAudio(const Registry& registry, const Content& content,
               std::filesystem::path content_folder, std::filesystem::path sounds_folder, Log& log,
               std::size_t keep_bytes = kKeepBytes);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(SoundId sound, int priority) override;
    void stop(SoundId sound) override;

    // While something covers the game (a full-screen ad, the parental gate), the game is not
    // heard: what plays when the cover comes is stopped, and nothing starts until it goes. The
    // game itself runs on as before and asks for its sounds as before.
    void set_covered(bool covered);

    bool is_open() const { return m_open; }
    // The rate of the sound output, which the recordings are held at (kRate unless the system's
    // output will not take it).
    int rate() const { return m_rate; }
    // The loudness of voices and of effects from now on (percent of full), also of what plays.
    void set_volumes(int voice_percent, int effects_percent);
    // The decoded recordings held, and their bytes; how many times a recording was decoded.
    std::size_t held_count() const;
    std::size_t held_bytes() const { return m_held_bytes; }
    std::size_t decodings() const { return m_decodings; }
    // The bytes held of one recording (0 when it is not held).
    std::size_t recording_bytes(SoundId sound) const;
    // The sound a channel plays, if it still plays; and the channel's loudness (of kFullVolume).
    std::optional<SoundId> sound_on(int channel) const;
    int volume_on(int channel) const;

    // The next out.size() samples of the output, as SDL's thread asks for them (taking the lock
    // itself, so that it may be called from the game's thread too).
    void mix(std::span<std::int16_t> out);

  private:
    enum class Load : std::uint8_t { NotYet, Loaded, Failed };
    struct Recording {
        Load state = Load::NotYet;
        Samples samples;
        std::uint64_t last_played = 0;
    };
    class Locked;

    static void fill(void* self, std::uint8_t* stream, int length);
    const Samples* samples(SoundId sound);
    std::array<bool, kChannels> playing() const;
    // Lets go of the recordings played longest ago, none of them playing, until the rest fit.
    void trim();

    const Registry& m_registry;
    const Content& m_content;
    std::filesystem::path m_content_folder;
    std::filesystem::path m_sounds_folder;
    Log& m_log;
    bool m_audio_started = false;  // SDL's sound subsystem, taken by this mixer
    std::uint32_t m_device = 0;
    bool m_open = false;
    int m_rate = kRate;
    bool m_covered = false;
    host::ChannelPlan m_plan{kChannels};
    std::vector<Recording> m_recordings;
    // Shared with SDL's thread, under the device's lock.
    std::array<MixChannel, kChannels> m_channels{};
    // The game's side only (which sound each channel last started is the plan's).
    std::array<bool, kChannels> m_effect_on{};  // whether each channel last started an effect
    int m_voice_volume = kFullVolume, m_effects_volume = kFullVolume;
    std::size_t m_keep_bytes;
    std::size_t m_held_bytes = 0;
    std::size_t m_decodings = 0;
    std::uint64_t m_plays = 0;
};

}  // namespace tb::desktop
