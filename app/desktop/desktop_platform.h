// The services the game asks of the desktop: the system (the web address and the share text
// go to the parental gate first; the debug log; the window's orientation), and a platform that
// also hands every call to the replay driver's trace recorder, so that a desktop session can be
// traced and scripted like a headless one.
#pragma once

#include <functional>
#include <string_view>

#include "log.h"
#include "parents/parental_gate.h"
#include "replay/trace.h"
#include "runtime/platform.h"

namespace tb::desktop {

class DesktopSystem final : public System {
  public:
    enum class DebugLog : std::uint8_t { Quiet, Written };

    DesktopSystem(parents::ParentalGate& gate, Log& log, DebugLog debug)
        : m_gate(gate), m_log(log), m_debug(debug) {}

    void open_url(std::string_view url) override;
    void share(std::string_view text) override;
    double orientation() override { return m_orientation; }
    // The game's debug lines are written only when asked for (--verbose).
    void log(std::string_view line) override {
        if (m_debug == DebugLog::Written) m_log.line(line);
    }

    // 0 while the window is at least as wide as it is tall, 1 while it is taller.
    void set_orientation(double orientation) { m_orientation = orientation; }
    // Whether the gate can be drawn; without it nothing leaves the game. Asked each time the
    // gate is asked for (the text it needs is loaded only then).
    void set_gate_available(std::function<bool()> available) {
        m_gate_available = std::move(available);
    }
    void set_gate_available(bool available) {
        m_gate_available = [available] { return available; };
    }
    // Gate, then do this: puts the gate up for a request; when a grown-up gets through,
    // carry_out does what it asks. The store page, the share link and the parents' corner all
    // come this way.
    void behind_gate(parents::LeaveRequest request);
    void open_parents_corner() override { behind_gate({parents::LeaveAction::ParentsCorner, {}}); }
    // What opens the parents' corner once the gate let a grown-up through.
    void on_parents_corner(std::function<void()> open) { m_parents_corner = std::move(open); }
    // Carries out a request the gate let through: opens the address with the system, puts the
    // share text on the clipboard or opens the parents' corner. Returns a note for the screen
    // ("Link copied"), if any.
    std::string carry_out(const parents::LeaveRequest& request);

  private:
    parents::ParentalGate& m_gate;
    Log& m_log;
    DebugLog m_debug;
    double m_orientation = 0;
    std::function<bool()> m_gate_available = [] { return true; };
    std::function<void()> m_parents_corner;
};

// Every call goes to the desktop's own service and to the trace recorder; answers come from the
// desktop's services. With a script, the orientation is the script's, as in the replay driver.
class TracedPlatform final : public Audio, public System, public AdSdk {
  public:
    enum class OrientationFrom : std::uint8_t { Window, Script };

    TracedPlatform(Audio& audio, System& system, AdSdk& ads, replay::TraceRecorder& trace,
                   OrientationFrom orientation)
        : m_audio(audio),
          m_system(system),
          m_ads(ads),
          m_trace(trace),
          m_orientation(orientation) {}

    Platform platform() { return Platform{*this, *this, *this}; }

    void play(SoundId sound, int priority) override {
        m_trace.play(sound, priority);
        m_audio.play(sound, priority);
    }
    void stop(SoundId sound) override {
        m_trace.stop(sound);
        m_audio.stop(sound);
    }
    void open_url(std::string_view url) override {
        m_trace.open_url(url);
        m_system.open_url(url);
    }
    void share(std::string_view text) override {
        m_trace.share(text);
        m_system.share(text);
    }
    void open_parents_corner() override {
        m_trace.open_parents_corner();
        m_system.open_parents_corner();
    }
    double orientation() override {
        return m_orientation == OrientationFrom::Script ? m_trace.orientation()
                                                        : m_system.orientation();
    }
    void log(std::string_view line) override {
        m_trace.log(line);
        m_system.log(line);
    }
    void set_coppa(bool child_directed) override {
        m_trace.set_coppa(child_directed);
        m_ads.set_coppa(child_directed);
    }
    void initialise() override {
        m_trace.initialise();
        m_ads.initialise();
    }
    void load_interstitial() override {
        m_trace.load_interstitial();
        m_ads.load_interstitial();
    }
    bool is_interstitial_loaded() override {
        m_trace.is_interstitial_loaded();
        return m_ads.is_interstitial_loaded();
    }
    void show_interstitial() override {
        m_trace.show_interstitial();
        m_ads.show_interstitial();
    }
    int count_interstitials() override {
        m_trace.count_interstitials();
        return m_ads.count_interstitials();
    }
    void free_interstitials(int count) override {
        m_trace.free_interstitials(count);
        m_ads.free_interstitials(count);
    }
    void create_banner(double banner_type, bool flag) override {
        m_trace.create_banner(banner_type, flag);
        m_ads.create_banner(banner_type, flag);
    }
    void hide_banner() override {
        m_trace.hide_banner();
        m_ads.hide_banner();
    }

  private:
    Audio& m_audio;
    System& m_system;
    AdSdk& m_ads;
    replay::TraceRecorder& m_trace;
    OrientationFrom m_orientation;
};

}  // namespace tb::desktop
