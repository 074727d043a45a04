#include "mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "parents/sound_kinds.h"

namespace tb::desktop {

void mix_channels(std::span<MixChannel> channels, std::span<std::int16_t> out) {
    std::array<std::int32_t, 512> sum;  // 16 channels of full samples at full volume fit
    for (std::size_t start = 0; start < out.size(); start += sum.size()) {
        const std::size_t n = std::min(sum.size(), out.size() - start);
        std::fill_n(sum.begin(), n, 0);
        for (MixChannel& c : channels) {
            if (!c.busy()) continue;
            const std::size_t take = std::min(n, c.length - c.at);
            const std::int16_t* from = c.samples + c.at;
            for (std::size_t i = 0; i < take; ++i) sum[i] += std::int32_t{from[i]} * c.volume;
            c.at += take;
            if (c.at >= c.length) c.stop();
        }
        for (std::size_t i = 0; i < n; ++i)
            out[start + i] = static_cast<std::int16_t>(std::clamp(
                sum[i] / MixChannel::kFullVolume, std::int32_t{-32768}, std::int32_t{32767}));
    }
}

// SDL's lock of the sound output, held while the channels change.
class MixerAudio::Locked {
  public:
    explicit Locked(const MixerAudio& audio) : m_device(audio.m_open ? audio.m_device : 0) {
        if (m_device) SDL_LockAudioDevice(m_device);
    }
    ~Locked() {
        if (m_device) SDL_UnlockAudioDevice(m_device);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID m_device;
};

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_log.line(std::string("no sound output, the game plays silently: ") + SDL_GetError());
        return;
    }
    m_audio_started = true;
    // Mono 16-bit: SDL spreads it over the output's own channels and format. The rate may be
    // the output's; the recordings are then converted to it as they are read.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &MixerAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        m_log.line(std::string("no sound output, the game plays silently: ") + SDL_GetError());
        return;
    }
    m_rate = have.freq;
    m_open = true;
    SDL_PauseAudioDevice(m_device, 0);
}

MixerAudio::~MixerAudio() {
    // SDL's thread is stopped before the recordings it reads go.
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (m_audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::fill(void* self, std::uint8_t* stream, int length) {
    // SDL holds the device's lock around its callback.
    auto* audio = static_cast<MixerAudio*>(self);
    mix_channels(audio->m_channels,
                 std::span(reinterpret_cast<std::int16_t*>(stream),
                           static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

void MixerAudio::mix(std::span<std::int16_t> out) {
    Locked lock(*this);
    mix_channels(m_channels, out);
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
    static constexpr std::array<const char*, 2> kKinds{".mp3", ".wav"};
    for (const char* kind : kKinds) {
        std::filesystem::path p = sounds_folder / (name + kind);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

const Samples* MixerAudio::samples(SoundId sound) {
    if (sound >= m_recordings.size()) return nullptr;
    Recording& r = m_recordings[sound];
    if (r.state != Load::NotYet) return r.state == Load::Loaded ? &r.samples : nullptr;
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
    // Decoded and converted to the output's rate and its one channel.
    std::string problem;
    if (!load_recording(file, m_rate, r.samples, problem)) {
        m_log.line(file.string() + ": " + problem + ": " + name + " stays silent");
        return nullptr;
    }
    ++m_decodings;
    m_held_bytes += r.samples.size() * sizeof(std::int16_t);
    r.state = Load::Loaded;
    return &r.samples;
}

void MixerAudio::trim() {
    if (m_held_bytes <= m_keep_bytes) return;
    // A channel may end while this runs, never start: what plays now is all that must stay.
    std::vector<bool> on_a_channel(m_recordings.size());
    const auto busy = playing();
    for (int c = 0; c < kChannels; ++c)
        if (busy[static_cast<std::size_t>(c)]) on_a_channel[m_plan.sound_on(c)] = true;
    while (m_held_bytes > m_keep_bytes) {
        Recording* oldest = nullptr;
        for (std::size_t s = 0; s < m_recordings.size(); ++s) {
            Recording& r = m_recordings[s];
            if (r.state == Load::Loaded && (!oldest || r.last_played < oldest->last_played) &&
                !on_a_channel[s])
                oldest = &r;
        }
        if (!oldest) return;  // all that is held is playing
        m_held_bytes -= oldest->samples.size() * sizeof(std::int16_t);
        *oldest = Recording{};  // read again when it next plays
    }
}

std::size_t MixerAudio::held_count() const {
    return static_cast<std::size_t>(
        std::count_if(m_recordings.begin(), m_recordings.end(),
                      [](const Recording& r) { return r.state == Load::Loaded; }));
}

std::size_t MixerAudio::recording_bytes(SoundId sound) const {
    if (sound >= m_recordings.size() || m_recordings[sound].state != Load::Loaded) return 0;
    return m_recordings[sound].samples.size() * sizeof(std::int16_t);
}

std::optional<SoundId> MixerAudio::sound_on(int channel) const {
    if (channel < 0 || channel >= kChannels) return std::nullopt;
    Locked lock(*this);
    const auto c = static_cast<std::size_t>(channel);
    if (!m_channels[c].busy()) return std::nullopt;
    return m_plan.sound_on(channel);
}

int MixerAudio::volume_on(int channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    Locked lock(*this);
    return m_channels[static_cast<std::size_t>(channel)].volume;
}

std::array<bool, MixerAudio::kChannels> MixerAudio::playing() const {
    std::array<bool, kChannels> out{};
    Locked lock(*this);
    for (std::size_t c = 0; c < out.size(); ++c) out[c] = m_channels[c].busy();
    return out;
}

void MixerAudio::play(SoundId sound, int priority) {
    if (!m_open || m_covered) return;
    const Samples* s = samples(sound);
    if (!s) return;
    m_recordings[sound].last_played = ++m_plays;
    // Between this look and the start a channel may end, which leaves the choice good.
    const int channel = m_plan.choose(priority, playing());
    if (channel != host::ChannelPlan::kNoChannel) {
        const auto c = static_cast<std::size_t>(channel);
        const bool effect = parents::is_effect(m_registry.sounds().name(sound));
        m_effect_on[c] = effect;
        {
            Locked lock(*this);
            m_channels[c] =
                MixChannel{s->data(), s->size(), 0, effect ? m_effects_volume : m_voice_volume};
        }
        m_plan.started(channel, sound, priority);
    }
    // What was decoded is held within the bound whether it found a channel or not.
    trim();
}

void MixerAudio::set_covered(bool covered) {
    if (covered && !m_covered && m_open) {
        Locked lock(*this);
        for (MixChannel& c : m_channels) c.stop();
    }
    m_covered = covered;
}

void MixerAudio::stop(SoundId sound) {
    if (!m_open) return;
    // A channel that ends after this look is stopped again, which does nothing.
    const auto busy = playing();
    Locked lock(*this);
    for (int channel : m_plan.playing(sound, busy))
        m_channels[static_cast<std::size_t>(channel)].stop();
}

void MixerAudio::set_volumes(int voice_percent, int effects_percent) {
    m_voice_volume = std::clamp(voice_percent, 0, 100) * kFullVolume / 100;
    m_effects_volume = std::clamp(effects_percent, 0, 100) * kFullVolume / 100;
    Locked lock(*this);
    for (std::size_t c = 0; c < m_channels.size(); ++c)
        m_channels[c].volume = m_effect_on[c] ? m_effects_volume : m_voice_volume;
}

}  // namespace tb::desktop
