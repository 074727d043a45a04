// The machine's services carried out as nothing: no sound, no address opened, an advertising
// SDK that never has anything loaded. For benchmarks and tests that look at the game alone;
// derive from it to record the one service a test is about.
#pragma once

#include "runtime/platform.h"

namespace tb {

class NullPlatform : public Audio, public System, public AdSdk {
  public:
    void play(SoundId, int) override {}
    void stop(SoundId) override {}
    void open_url(std::string_view) override {}
    void share(std::string_view) override {}
    double orientation() override { return 0; }
    void log(std::string_view) override {}
    void set_coppa(bool) override {}
    void initialise() override {}
    void load_interstitial() override {}
    bool is_interstitial_loaded() override { return false; }
    void show_interstitial() override {}
    int count_interstitials() override { return 0; }
    void free_interstitials(int) override {}
    void create_banner(double, bool) override {}
    void hide_banner() override {}

    Platform platform() { return Platform{*this, *this, *this}; }
};

}  // namespace tb
