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

DesktopParents::DesktopParents(const Registry& registry, const Content& content, AdSdk& sdk,
                               MixerAudio& audio, Log& log)
    : m_store(FileStore::default_folder(), log),
      m_data(m_store, registry, content),
      m_ads(sdk),
      m_corner(m_data, registry, content) {
    m_data.on_volumes = [&audio](int voice, int effects) { audio.set_volumes(voice, effects); };
    m_data.on_full_screen_ads_away = [this](bool away) { m_ads.set_full_screen_ads_away(away); };
    m_data.apply();
    update_day();
}

void DesktopParents::update_day() {
    m_data.watcher().set_today(local_day());
}

}  // namespace tb::desktop
