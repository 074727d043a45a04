// The parents' side of the web game: the settings, the gate's lock and the progress kept in the
// page's own storage (localStorage, under "tindlebox/<name>"), applied as they change (the
// page's two volumes, the switch over the ad SDK), the progress watched from the game, and what
// the page's corner (parents-corner.js) shows and chooses, as JSON. Another tab of the game
// shares the storage: each change is read, merged and written in one go (a single call, which
// no other tab's script can enter), and the page's `storage` event has the texts another tab
// kept read again.
#pragma once

#include <cstdint>
#include <string>

#include "parents/ad_switch.h"
#include "parents/kept.h"
#include "parents/parents_data.h"

namespace tb::web {

// The page's own storage. Each text is one setItem, which the browser keeps whole or not at
// all; a full or refused storage makes the write fail (its reason logged once), and play goes on.
class PageStore final : public parents::KeptStore {
  public:
    Found read(std::string_view name, std::string& text) override;
    std::string write(std::string_view name, std::string_view text) override;
    std::string set_aside(std::string_view name) override;
    void log(std::string_view line) override;
};

class WebParents {
  public:
    WebParents(const Registry& registry, const Content& content, AdSdk& sdk);

    AdSdk& ads() { return m_ads; }
    Observer& watcher() { return m_data.watcher(); }
    parents::ParentsData& data() { return m_data; }
    // Tells the progress what day the page says it is.
    void update_day();

    // What the corner shows: the settings rows with their choices, a line per activity, the
    // hardest rooms and whether the settings are kept.
    std::string corner_state() const;
    // A choice of a settings row was taken.
    void choose(int row, int choice);

  private:
    const Content& m_content;
    PageStore m_store;
    parents::ParentsData m_data;
    parents::AdSwitch m_ads;
};

// The page's clock, in seconds since 1970.
std::int64_t clock_seconds();

}  // namespace tb::web
