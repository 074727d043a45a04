// The parents' side of the desktop game: the settings and the progress kept in
// $XDG_DATA_HOME/tindlebox/ (by default ~/.local/share/tindlebox/), applied to the mixer and
// to the ads as they change, the progress watched from the game, and the corner that shows them.
#pragma once

#include <string>

#include "file_store.h"
#include "mixer_audio.h"
#include "parents/ad_switch.h"
#include "parents/parents_data.h"
#include "parents_corner.h"

namespace tb::desktop {

class DesktopParents {
  public:
    DesktopParents(const Registry& registry, const Content& content, AdSdk& sdk, MixerAudio& audio,
                   Log& log);

    // The front end's SDK behind the switch that keeps full-screen ads away.
    AdSdk& ads() { return m_ads; }
    Observer& watcher() { return m_data.watcher(); }
    ParentsCorner& corner() { return m_corner; }
    parents::ParentsData& data() { return m_data; }
    // Tells the progress what day it is on this machine.
    void update_day();

  private:
    FileStore m_store;
    parents::ParentsData m_data;
    parents::AdSwitch m_ads;
    ParentsCorner m_corner;
};

// Today's date on this machine, "2026-12-24".
std::string local_day();

}  // namespace tb::desktop
