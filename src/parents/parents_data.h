// What the parents' corner keeps on the device, and how it is applied: the settings, the gate's
// lock and the child's progress, read at the start by the rules of kept.h (a damaged text is set
// aside, the defaults are used), written again whenever they change, and the settings handed at
// once to whoever applies them. The progress is watched from the game through watcher().
//
// Each write is a change merged into what is kept (another copy of the game may have kept
// more meanwhile): the settings and the gate's lock are written over theirs, the progress adds
// what this copy counted since its last write. One progress write is under way at a time; the
// counts of a write that failed go with the next.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "parents/kept.h"
#include "parents/parental_gate.h"
#include "parents/progress.h"
#include "parents/settings.h"

namespace tb::parents {

inline constexpr std::string_view kSettingsName = "settings.json";
inline constexpr std::string_view kProgressName = "progress.json";

// The gate's lock in the clock's seconds at `now`, and back.
GateKept gate_kept_at(const ParentalGate::Kept& gate, std::int64_t now);
ParentalGate::Kept gate_at(const GateKept& kept, std::int64_t now);

class ParentsData {
  public:
    // The writes run on `runner` (nullptr: at once).
    ParentsData(KeptStore& store, const Registry& registry, const Content& content,
                KeptRunner* runner = nullptr);

    const Settings& settings() const { return m_settings; }
    const Progress& progress() const { return m_progress; }
    ProgressWatcher& watcher() { return m_watcher; }
    // The gate's lock as kept at the start (nothing kept: none).
    const std::optional<GateKept>& gate() const { return m_gate; }
    // Whether the settings are kept on this device: false once a write of them failed, or when
    // a damaged text in their place could not be set aside.
    bool settings_kept() const { return m_settings_kept; }

    // A parent changed a setting: it applies at once and is kept.
    void change(const Settings& settings);
    // The gate's lock changed: it is kept with the settings.
    void keep_gate(const GateKept& gate);
    // Hands the settings to every hook, as at the start.
    void apply() const;
    // Another copy of the game kept `name` anew: it is read again (the settings applied, the
    // gate's lock handed on, the progress shown with what this copy counted since).
    void reread(std::string_view name);

    // Hooks the front end sets: the loudness of voices and of effects (percent), whether
    // full-screen ads are kept away, and the say-again delay in seconds (0: off). Each is called
    // once when set up with apply() and again whenever its setting changes. on_gate is given the
    // gate's lock read again by reread().
    std::function<void(int voice_percent, int effects_percent)> on_volumes;
    std::function<void(bool away)> on_full_screen_ads_away;
    std::function<void(int seconds)> on_say_again;
    std::function<void(const GateKept& gate)> on_gate;

  private:
    void settle(const Settings& settings);
    void keep_settings_text(KeptChange change);
    void keep_progress();

    KeptStore& m_store;
    RunAtOnce m_at_once;
    KeptRunner& m_runner;
    KeptWriter m_writer;
    Settings m_settings;
    std::optional<GateKept> m_gate;
    bool m_settings_held = false, m_progress_held = false;
    bool m_settings_kept = true;
    Progress m_progress;  // what the corner shows: what is kept and what this copy counted since
    Progress m_kept;      // what was kept, as last read or written
    bool m_progress_busy = false, m_progress_again = false;
    ProgressWatcher m_watcher;
};

}  // namespace tb::parents
