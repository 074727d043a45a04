#include "parents/parents_data.h"

namespace tb::parents {

ParentsData::ParentsData(KeptStore& store, const Registry& registry, const Content& content)
    : m_writer(store),
      m_settings(load_kept<Settings>(store, kSettingsName, settings_from_text)),
      m_progress(load_kept<Progress>(store, kProgressName, progress_from_text)),
      m_watcher(registry, content, m_progress) {
    m_watcher.changed = [this] { m_writer.write(kProgressName, progress_text(m_progress)); };
}

void ParentsData::change(const Settings& settings) {
    const Settings before = m_settings;
    m_settings = settings;
    if (on_volumes && (before.voice_volume != settings.voice_volume ||
                       before.effects_volume != settings.effects_volume))
        on_volumes(settings.voice_volume, settings.effects_volume);
    if (on_full_screen_ads_away && before.no_full_screen_ads != settings.no_full_screen_ads)
        on_full_screen_ads_away(settings.no_full_screen_ads);
    if (on_say_again && before.say_again_seconds != settings.say_again_seconds)
        on_say_again(settings.say_again_seconds);
    if (!(before == settings)) m_writer.write(kSettingsName, settings_text(settings));
}

void ParentsData::apply() const {
    if (on_volumes) on_volumes(m_settings.voice_volume, m_settings.effects_volume);
    if (on_full_screen_ads_away) on_full_screen_ads_away(m_settings.no_full_screen_ads);
    if (on_say_again) on_say_again(m_settings.say_again_seconds);
}

}  // namespace tb::parents
