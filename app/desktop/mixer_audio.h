// The game's sounds through SDL2_mixer: 16 channels, each recording played once at its
// priority (frontend/channel_plan.h says which channel a sound takes), every copy of a recording stopped
// by name. Sounds play on across room changes: nothing here knows of rooms. Volume and mute are
// the system's: the mixer plays at full level into the system's sound output.
//
// A recording is found by its sound name: the file the content names for it (in the content
// file's folder, else in the sounds folder), else <sounds folder>/<name>.mp3 (or .ogg, .opus,
// .wav, .flac). It is read the first time it plays. A sound without a recording is silent and
// told once.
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

    MixerAudio(const Registry& registry, const Content& content,
               std::filesystem::path content_folder, std::filesystem::path sounds_folder, Log& log);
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

  private:
    enum class Load : std::uint8_t { NotYet, Loaded, Failed };
    struct Recording {
        Load state = Load::NotYet;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunk(SoundId sound);
    std::array<bool, kChannels> playing() const;

    const Registry& m_registry;
    const Content& m_content;
    std::filesystem::path m_content_folder;
    std::filesystem::path m_sounds_folder;
    Log& m_log;
    bool m_open = false;
    bool m_covered = false;
    frontend::ChannelPlan m_plan{kChannels};
    std::vector<Recording> m_recordings;
};

}  // namespace tb::desktop
