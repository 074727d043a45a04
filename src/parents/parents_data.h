// What the parents' corner keeps on the device, and how it is applied: the settings and the
// child's progress, read at the start by the rules of kept.h (a damaged text is set aside, the
// defaults are used), written again whenever they change, and the settings handed at once to
// whoever applies them. The progress is watched from the game through watcher().
#pragma once

#include <functional>
#include <string>

#include "parents/kept.h"
#include "parents/progress.h"
#include "parents/settings.h"

namespace tb::parents {

inline constexpr std::string_view kSettingsName = "settings.json";
inline constexpr std::string_view kProgressName = "progress.json";

class ParentsData {
  public:
    ParentsData(KeptStore& store, const Registry& registry, const Content& content);

    const Settings& settings() const { return m_settings; }
    const Progress& progress() const { return m_progress; }
    ProgressWatcher& watcher() { return m_watcher; }

    // A parent changed a setting: it applies at once and is kept.
    void change(const Settings& settings);
    // Hands the settings to every hook, as at the start.
    void apply() const;

    // Hooks the front end sets: the loudness of voices and of effects (percent), whether
    // full-screen ads are kept away, and the say-again delay in seconds (0: off). Each is called
    // once when set up with apply() and again whenever its setting changes.
    std::function<void(int voice_percent, int effects_percent)> on_volumes;
    std::function<void(bool away)> on_full_screen_ads_away;
    std::function<void(int seconds)> on_say_again;

  private:
    KeptWriter m_writer;
    Settings m_settings;
    Progress m_progress;
    ProgressWatcher m_watcher;
};

}  // namespace tb::parents
