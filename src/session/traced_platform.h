// A platform that hands every call of the game's to two: the front end's own services, which
// carry it out and answer it, and a trace (the replay driver's recorder), which writes it down.
// So a session with a window, sound and a real SDK can be traced like a headless one. The
// display orientation is answered by the services, or by the trace when a script sets it.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/platform.h"

namespace tb::session {

enum class OrientationFrom : std::uint8_t { Services, Trace };

class TracedPlatform final : public Audio, public System, public AdSdk {
  public:
    TracedPlatform(Platform services, Platform trace, OrientationFrom orientation)
        : m_services(services), m_trace(trace), m_orientation(orientation) {}

    Platform platform() { return Platform{*this, *this, *this}; }

    void play(SoundId sound, int priority) override {
        m_trace.audio.play(sound, priority);
        m_services.audio.play(sound, priority);
    }
    void stop(SoundId sound) override {
        m_trace.audio.stop(sound);
        m_services.audio.stop(sound);
    }
    void open_url(std::string_view url) override {
        m_trace.system.open_url(url);
        m_services.system.open_url(url);
    }
    void share(std::string_view text) override {
        m_trace.system.share(text);
        m_services.system.share(text);
    }
    void open_parents_corner() override {
        m_trace.system.open_parents_corner();
        m_services.system.open_parents_corner();
    }
    double orientation() override {
        return m_orientation == OrientationFrom::Trace ? m_trace.system.orientation()
                                                       : m_services.system.orientation();
    }
    void log(std::string_view line) override {
        m_trace.system.log(line);
        m_services.system.log(line);
    }
    void set_coppa(bool child_directed) override {
        m_trace.ads.set_coppa(child_directed);
        m_services.ads.set_coppa(child_directed);
    }
    void initialise() override {
        m_trace.ads.initialise();
        m_services.ads.initialise();
    }
    void load_interstitial() override {
        m_trace.ads.load_interstitial();
        m_services.ads.load_interstitial();
    }
    bool is_interstitial_loaded() override {
        m_trace.ads.is_interstitial_loaded();
        return m_services.ads.is_interstitial_loaded();
    }
    void show_interstitial() override {
        m_trace.ads.show_interstitial();
        m_services.ads.show_interstitial();
    }
    int count_interstitials() override {
        m_trace.ads.count_interstitials();
        return m_services.ads.count_interstitials();
    }
    void free_interstitials(int count) override {
        m_trace.ads.free_interstitials(count);
        m_services.ads.free_interstitials(count);
    }
    void create_banner(double banner_type, bool flag) override {
        m_trace.ads.create_banner(banner_type, flag);
        m_services.ads.create_banner(banner_type, flag);
    }
    void hide_banner() override {
        m_trace.ads.hide_banner();
        m_services.ads.hide_banner();
    }

  private:
    Platform m_services;
    Platform m_trace;
    OrientationFrom m_orientation;
};

}  // namespace tb::session
