// The parents' switch that keeps full-screen ads away, as a layer over the front end's
// advertising SDK: while it is on, the layer reports that no interstitial is ready (and shows
// none if asked), so the game's own ad objects, unchanged, never bring one up; banners and
// everything else pass through. Turning it off lets the next ready interstitial show again.
#pragma once

#include "runtime/platform.h"

namespace tb::parents {

class AdSwitch final : public AdSdk {
  public:
    explicit AdSwitch(AdSdk& sdk) : m_sdk(sdk) {}

    void set_full_screen_ads_away(bool away) { m_away = away; }
    bool full_screen_ads_away() const { return m_away; }

    void set_coppa(bool child_directed) override { m_sdk.set_coppa(child_directed); }
    void initialise() override { m_sdk.initialise(); }
    void load_interstitial() override { m_sdk.load_interstitial(); }
    bool is_interstitial_loaded() override { return !m_away && m_sdk.is_interstitial_loaded(); }
    void show_interstitial() override {
        if (!m_away) m_sdk.show_interstitial();
    }
    int count_interstitials() override { return m_sdk.count_interstitials(); }
    void free_interstitials(int count) override { m_sdk.free_interstitials(count); }
    void create_banner(double banner_type, bool flag) override {
        m_sdk.create_banner(banner_type, flag);
    }
    void hide_banner() override { m_sdk.hide_banner(); }

  private:
    AdSdk& m_sdk;
    bool m_away = false;
};

}  // namespace tb::parents
