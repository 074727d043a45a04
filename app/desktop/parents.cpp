#include "parents.h"

#include <ctime>

namespace tb::desktop {

std::string local_day() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char day[16];
    return std::strftime(day, sizeof day, "%Y-%m-%d", &local) ? day : std::string();
}

std::int64_t clock_seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

DesktopParents::DesktopParents(const Registry& registry, const Content& content, AdSdk& sdk,
                               MixerAudio& audio, parents::ParentalGate& gate, Log& log)
    : m_store(FileStore::default_folder(), log),
      m_gate(gate),
      m_data(m_store, registry, content, &m_thread),
      m_ads(sdk),
      m_corner(m_data, content) {
    m_data.on_volumes = [&audio](int voice, int effects) { audio.set_volumes(voice, effects); };
    m_data.on_full_screen_ads_away = [this](bool away) { m_ads.set_full_screen_ads_away(away); };
    m_data.apply();
    update_day();
    if (const auto& kept = m_data.gate()) m_gate.restore(parents::gate_at(*kept, clock_seconds()));
    m_gate.changed = [this] {
        m_data.keep_gate(parents::gate_kept_at(m_gate.kept(), clock_seconds()));
    };
}

DesktopParents::~DesktopParents() {
    m_gate.changed = nullptr;
    // Every write asked for is done, and what their ends ask for (the progress counted while
    // the last one was written) is written now, on this thread.
    m_thread.finish();
    m_thread.poll();
}

void DesktopParents::update_day() {
    m_data.watcher().set_today(local_day());
}

}  // namespace tb::desktop
