#include "mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>

#include "frontend/sound_kinds.h"
#include "recording_file.h"

namespace tb::desktop {

MixerAudio::MixerAudio(const Registry& registry, const Content& content,
                       std::filesystem::path content_folder, std::filesystem::path sounds_folder,
                       Log& log, std::size_t keep_bytes)
    : m_registry(registry),
      m_content(content),
      m_content_folder(std::move(content_folder)),
      m_sounds_folder(std::move(sounds_folder)),
      m_log(log),
      m_recordings(registry.sounds().size()),
      m_keep_bytes(keep_bytes) {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_FLAC);
    // Mono: SDL spreads it over the output's own channels. The rate may be the output's.
    if (Mix_OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, 1, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        m_log.line(std::string("no sound output, the game plays silently: ") + Mix_GetError());
        return;
    }
    m_open = true;
    Mix_AllocateChannels(kChannels);
}

MixerAudio::~MixerAudio() {
    if (m_open) Mix_HaltChannel(-1);
    for (Recording& r : m_recordings)
        if (r.chunk) Mix_FreeChunk(r.chunk);
    if (m_open) Mix_CloseAudio();
    Mix_Quit();
}

std::filesystem::path find_recording(const std::string& name, const Content& content,
                                     const std::filesystem::path& content_folder,
                                     const std::filesystem::path& sounds_folder) {
    std::error_code ec;
    // The file the content names, beside the content or among the recordings.
    if (auto it = content.sound_files.find(name); it != content.sound_files.end()) {
        for (const std::filesystem::path& folder : {content_folder, sounds_folder}) {
            std::filesystem::path p = folder / it->second;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    }
    static constexpr std::array<const char*, 5> kKinds{".mp3", ".ogg", ".opus", ".wav", ".flac"};
    for (const char* kind : kKinds) {
        std::filesystem::path p = sounds_folder / (name + kind);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

Mix_Chunk* MixerAudio::chunk(SoundId sound) {
    if (sound >= m_recordings.size()) return nullptr;
    Recording& r = m_recordings[sound];
    if (r.state != Load::NotYet) return r.chunk;
    r.state = Load::Failed;
    const std::string& name = m_registry.sounds().name(sound);
    const std::filesystem::path file =
        find_recording(name, m_content, m_content_folder, m_sounds_folder);
    if (file.empty()) {
        // Name the file the content asked for, if it asked for one.
        const auto named = m_content.sound_files.find(name);
        const std::string looked = named == m_content.sound_files.end()
                                       ? "looked in " + m_sounds_folder.string()
                                       : named->second + " is neither in " +
                                             m_content_folder.string() + " nor in " +
                                             m_sounds_folder.string();
        m_log.line("no recording of " + name + " (" + looked + "): it stays silent");
        return nullptr;
    }
    // Decoded and converted to the mixer's rate and its one channel.
    std::string problem;
    r.chunk = load_recording(file, problem);
    if (!r.chunk) {
        m_log.line(file.string() + ": " + problem + ": " + name + " stays silent");
        return nullptr;
    }
    ++m_decodings;
    m_held_bytes += r.chunk->alen;
    r.state = Load::Loaded;
    return r.chunk;
}

bool MixerAudio::on_a_channel(const Mix_Chunk* c) const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == c) return true;
    return false;
}

void MixerAudio::trim() {
    while (m_held_bytes > m_keep_bytes) {
        Recording* oldest = nullptr;
        for (Recording& r : m_recordings)
            if (r.state == Load::Loaded && (!oldest || r.last_played < oldest->last_played) &&
                !on_a_channel(r.chunk))
                oldest = &r;
        if (!oldest) return;  // all that is held is playing
        m_held_bytes -= oldest->chunk->alen;
        Mix_FreeChunk(oldest->chunk);
        *oldest = Recording{};  // read again when it next plays
    }
}

std::size_t MixerAudio::held_count() const {
    return static_cast<std::size_t>(
        std::count_if(m_recordings.begin(), m_recordings.end(),
                      [](const Recording& r) { return r.state == Load::Loaded; }));
}

std::array<bool, MixerAudio::kChannels> MixerAudio::playing() const {
    std::array<bool, kChannels> out{};
    for (int c = 0; c < kChannels; ++c) out[c] = Mix_Playing(c) != 0;
    return out;
}

void MixerAudio::play(SoundId sound, int priority) {
    if (!m_open || m_covered) return;
    Mix_Chunk* c = chunk(sound);
    if (!c) return;
    m_recordings[sound].last_played = ++m_plays;
    const int channel = m_plan.choose(priority, playing());
    if (channel != frontend::ChannelPlan::kNoChannel) {
        const bool effect = frontend::is_effect(m_registry.sounds().name(sound));
        m_effect_on[static_cast<std::size_t>(channel)] = effect;
        Mix_Volume(channel, effect ? m_effects_volume : m_voice_volume);
        if (Mix_PlayChannel(channel, c, 0) == channel) m_plan.started(channel, sound, priority);
    }
    // What was decoded is held within the bound whether it found a channel or not.
    trim();
}

void MixerAudio::set_covered(bool covered) {
    if (covered && !m_covered && m_open) Mix_HaltChannel(-1);
    m_covered = covered;
}

void MixerAudio::stop(SoundId sound) {
    if (!m_open) return;
    for (int channel : m_plan.playing(sound, playing())) Mix_HaltChannel(channel);
}

void MixerAudio::set_volumes(int voice_percent, int effects_percent) {
    m_voice_volume = std::clamp(voice_percent, 0, 100) * MIX_MAX_VOLUME / 100;
    m_effects_volume = std::clamp(effects_percent, 0, 100) * MIX_MAX_VOLUME / 100;
    if (!m_open) return;
    for (int c = 0; c < kChannels; ++c)
        Mix_Volume(c, m_effect_on[static_cast<std::size_t>(c)] ? m_effects_volume : m_voice_volume);
}

}  // namespace tb::desktop
