#include "parents/parents_data.h"

#include <algorithm>

namespace tb::parents {

GateKept gate_kept_at(const ParentalGate::Kept& gate, std::int64_t now) {
    const std::int64_t fps = ParentalGate::kFramesPerSecond;
    return {gate.wrong, gate.lockouts, (gate.next_lock_frames + fps - 1) / fps, now,
            (gate.lock_frames_left + fps - 1) / fps};
}

ParentalGate::Kept gate_at(const GateKept& kept, std::int64_t now) {
    const std::int64_t fps = ParentalGate::kFramesPerSecond;
    return {kept.wrong, kept.lockouts, kept.next_lock_seconds * fps, kept.seconds_left(now) * fps};
}

ParentsData::ParentsData(KeptStore& store, const Registry& registry, const Content& content,
                         KeptRunner* runner)
    : m_store(store),
      m_runner(runner ? *runner : m_at_once),
      m_writer(store),
      m_watcher(registry, content, m_progress) {
    m_settings = load_kept<Settings>(
        store, kSettingsName,
        [this](std::string_view text) {
            std::optional<Settings> s = settings_from_text(text);
            if (s) m_gate = gate_from_text(text);
            return s;
        },
        &m_settings_held);
    m_settings_kept = !m_settings_held;
    m_progress = load_kept<Progress>(store, kProgressName, progress_from_text, &m_progress_held);
    m_kept = m_progress;
    m_watcher.changed = [this] { keep_progress(); };
}

void ParentsData::settle(const Settings& settings) {
    const Settings before = m_settings;
    m_settings = settings;
    if (on_volumes && (before.voice_volume != settings.voice_volume ||
                       before.effects_volume != settings.effects_volume))
        on_volumes(settings.voice_volume, settings.effects_volume);
    if (on_full_screen_ads_away && before.no_full_screen_ads != settings.no_full_screen_ads)
        on_full_screen_ads_away(settings.no_full_screen_ads);
    if (on_say_again && before.say_again_seconds != settings.say_again_seconds)
        on_say_again(settings.say_again_seconds);
}

void ParentsData::change(const Settings& settings) {
    const Settings before = m_settings;
    if (before == settings) return;
    settle(settings);
    // Only the settings this parent changed are written over those kept: another copy of the
    // game may have kept a change of another one meanwhile.
    keep_settings_text([before, settings](const std::string* current) {
        Settings merged = settings;
        if (current)
            if (std::optional<Settings> kept = settings_from_text(*current)) {
                merged = *kept;
                if (before.voice_volume != settings.voice_volume)
                    merged.voice_volume = settings.voice_volume;
                if (before.effects_volume != settings.effects_volume)
                    merged.effects_volume = settings.effects_volume;
                if (before.say_again_seconds != settings.say_again_seconds)
                    merged.say_again_seconds = settings.say_again_seconds;
                if (before.no_full_screen_ads != settings.no_full_screen_ads)
                    merged.no_full_screen_ads = settings.no_full_screen_ads;
            }
        return settings_text_over(merged, current);
    });
}

void ParentsData::keep_gate(const GateKept& gate) {
    m_gate = gate;
    keep_settings_text(
        [gate](const std::string* current) { return gate_text_over(gate, current); });
}

void ParentsData::keep_settings_text(KeptChange change) {
    // A text that could not be set aside is never written over.
    if (m_settings_held) return;
    auto why = std::make_shared<std::string>();
    KeptStore& store = m_store;
    m_runner.run([&store, change = std::move(change),
                  why] { *why = keep_kept(store, kSettingsName, change); },
                 [this, why] {
                     if (!m_writer.written(kSettingsName, *why)) m_settings_kept = false;
                 });
}

void ParentsData::keep_progress() {
    if (m_progress_held) return;
    if (m_progress_busy) {
        m_progress_again = true;
        return;
    }
    m_progress_busy = true;
    m_progress_again = false;
    struct Write {
        Progress added, whole, merged;
        std::string why;
    };
    auto write = std::make_shared<Write>();
    write->added = progress_since(m_progress, m_kept);
    write->whole = m_progress;
    KeptStore& store = m_store;
    m_runner.run(
        [&store, write] {
            // Where nothing is kept (or what was is set aside), this copy's whole progress is.
            write->why = keep_kept(store, kProgressName, [&](const std::string* current) {
                return current ? progress_text_over(write->added, current, &write->merged)
                               : progress_text_over(write->whole, nullptr, &write->merged);
            });
        },
        [this, write] {
            m_progress_busy = false;
            if (m_writer.written(kProgressName, write->why)) {
                // What was kept, and what this copy counted while it was written.
                const Progress since = progress_since(m_progress, write->whole);
                m_kept = write->merged;
                m_progress = write->merged;
                add_progress(m_progress, since);
            }
            if (m_progress_again) keep_progress();
        });
}

void ParentsData::apply() const {
    if (on_volumes) on_volumes(m_settings.voice_volume, m_settings.effects_volume);
    if (on_full_screen_ads_away) on_full_screen_ads_away(m_settings.no_full_screen_ads);
    if (on_say_again) on_say_again(m_settings.say_again_seconds);
}

void ParentsData::reread(std::string_view name) {
    std::string text;
    if (m_store.read(name, text) != KeptStore::Found::Read) return;
    if (name == kSettingsName && !m_settings_held) {
        if (std::optional<Settings> s = settings_from_text(text)) settle(*s);
        if (std::optional<GateKept> g = gate_from_text(text); g && g != m_gate) {
            m_gate = g;
            if (on_gate) on_gate(*g);
        }
    } else if (name == kProgressName && !m_progress_held && !m_progress_busy) {
        if (std::optional<Progress> kept = progress_from_text(text)) {
            const Progress since = progress_since(m_progress, m_kept);
            m_kept = *kept;
            m_progress = std::move(*kept);
            add_progress(m_progress, since);
        }
    }
}

}  // namespace tb::parents
