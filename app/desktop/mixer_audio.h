// The game's sounds through SDL2_mixer: 16 channels, each recording played once at its
// priority (frontend/channel_plan.h says which channel a sound takes), every copy of a recording
// stopped by name. Sounds play on across room changes: nothing here knows of rooms. Volume and mute
// are the system's: the mixer plays at full level into the system's sound output.
//
// A recording is found by its sound name: the file the content names for it (in the content
// file's folder, else in the sounds folder), else <sounds folder>/<name>.mp3 (or .ogg, .opus,
// .wav, .flac). It is read the first time it plays. A sound without a recording is silent and
// told once.
//
// The mixer plays mono, so a recording is held decoded at the mixer's rate in one channel. Only
// the recordings played most recently are held, up to a number of bytes: when a new one comes
// over it, the one played longest ago goes, never one still playing on a channel. Whatever is
// played, the voices held come to at most that bound beside the ones playing.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "frontend/channel_plan.h"
#include "log.h"
#include "runtime/content.h"
#include "runtime/platform.h"
#include "runtime/registry.h"

struct Mix_Chunk;

namespace tb::desktop {

// Where the recording of the named sound is, or an empty path when there is none.
std::filesystem::path find_recording(const std::string& name, const Content& content,
                                     const std::filesystem::path& content_folder,
                                     const std::filesystem::path& sounds_folder);

class MixerAudio final : public Audio {
  public:
    static constexpr int kChannels = 16;
    static constexpr int kRate = 44100;  // the rate the recordings are made at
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
    // The loudness of voices and of effects from now on (percent of full), also of what plays.
    void set_volumes(int voice_percent, int effects_percent);
    // The decoded recordings held, and their bytes; how many times a recording was decoded.
    std::size_t held_count() const;
    std::size_t held_bytes() const { return m_held_bytes; }
    std::size_t decodings() const { return m_decodings; }

  private:
    enum class Load : std::uint8_t { NotYet, Loaded, Failed };
    struct Recording {
        Load state = Load::NotYet;
        Mix_Chunk* chunk = nullptr;
        std::uint64_t last_played = 0;
    };

    Mix_Chunk* chunk(SoundId sound);
    std::array<bool, kChannels> playing() const;
    bool on_a_channel(const Mix_Chunk* chunk) const;
    // Lets go of the recordings played longest ago, none of them playing, until the rest fit.
    void trim();

    const Registry& m_registry;
    const Content& m_content;
    std::filesystem::path m_content_folder;
    std::filesystem::path m_sounds_folder;
    Log& m_log;
    bool m_open = false;
    bool m_covered = false;
    frontend::ChannelPlan m_plan{kChannels};
    std::vector<Recording> m_recordings;
    std::array<bool, kChannels> m_effect_on{};  // whether each channel last started an effect
    int m_voice_volume = 128, m_effects_volume = 128;  // of MIX_MAX_VOLUME
    std::size_t m_keep_bytes;
    std::size_t m_held_bytes = 0;
    std::size_t m_decodings = 0;
    std::uint64_t m_plays = 0;
};

}  // namespace tb::desktop
