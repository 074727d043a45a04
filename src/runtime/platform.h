// The services the game asks of the machine it runs on. Front ends (the headless replay,
// the desktop, the web) provide them; the game core only calls them.
#pragma once

#include <string_view>

#include "runtime/ids.h"

namespace tb {

class Audio {
  public:
    virtual ~Audio() = default;
    // Plays a recording once. Priority 0 or 1: when every channel is busy, a sound of higher
    // priority takes the channel of a lower one.
    virtual void play(SoundId sound, int priority) = 0;
    // Stops every playing copy of the recording, whoever started it.
    virtual void stop(SoundId sound) = 0;
};

class System {
  public:
    virtual ~System() = default;
    virtual void open_url(std::string_view url) = 0;
    virtual void share(std::string_view text) = 0;
    // The parents' corner (behind the parental gate); a platform without one does nothing.
    virtual void open_parents_corner() {}
    virtual double orientation() = 0;
    virtual void log(std::string_view line) = 0;
};

// The advertising SDK. Results come back later as Ad events (Game::queue_ad_event).
class AdSdk {
  public:
    virtual ~AdSdk() = default;
    virtual void set_coppa(bool child_directed) = 0;
    virtual void initialise() = 0;
    virtual void load_interstitial() = 0;
    virtual bool is_interstitial_loaded() = 0;
    virtual void show_interstitial() = 0;
    virtual int count_interstitials() = 0;
    virtual void free_interstitials(int count) = 0;
    virtual void create_banner(double banner_type, bool flag) = 0;
    virtual void hide_banner() = 0;
};

struct Platform {
    Audio& audio;
    System& system;
    AdSdk& ads;
};

}  // namespace tb
