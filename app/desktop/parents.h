// The parents' side of the desktop game: the settings, the gate's lock and the progress kept in
// $XDG_DATA_HOME/tindlebox/ (by default ~/.local/share/tindlebox/) on a thread of their own,
// applied to the mixer and to the ads as they change, the progress watched from the game, and
// the corner that shows them.
#pragma once

#include <string>

#include "file_store.h"
#include "kept_thread.h"
#include "mixer_audio.h"
#include "parents/ad_switch.h"
#include "parents/parental_gate.h"
#include "parents/parents_data.h"
#include "parents_corner.h"

namespace tb::desktop {

class DesktopParents {
  public:
    // The gate's lock is taken back from what was kept, and kept whenever it changes.
    DesktopParents(const Registry& registry, const Content& content, AdSdk& sdk, MixerAudio& audio,
                   parents::ParentalGate& gate, Log& log);
    // Waits for every write asked for.
    ~DesktopParents();
    DesktopParents(const DesktopParents&) = delete;
    DesktopParents& operator=(const DesktopParents&) = delete;

    // The front end's SDK behind the switch that keeps full-screen ads away.
    AdSdk& ads() { return m_ads; }
    Observer& watcher() { return m_data.watcher(); }
    ParentsCorner& corner() { return m_corner; }
    parents::ParentsData& data() { return m_data; }
    // Tells the progress what day it is on this machine.
    void update_day();
    // On the game's thread, each loop: what the writes done since came to.
    void poll() { m_thread.poll(); }

  private:
    FileStore m_store;
    KeptThread m_thread;
    parents::ParentalGate& m_gate;
    parents::ParentsData m_data;
    parents::AdSwitch m_ads;
    ParentsCorner m_corner;
};

// Today's date on this machine, "2026-12-24".
std::string local_day();
// The clock's seconds since 1970.
std::int64_t clock_seconds();

}  // namespace tb::desktop
