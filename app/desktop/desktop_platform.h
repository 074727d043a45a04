// The system services the game asks of the desktop: the web address and the share text go to
// the parental gate first; the debug log; the window's orientation. The session hands every
// call to the trace recorder as well (session/traced_platform.h).
#pragma once

#include <functional>
#include <string_view>

#include "log.h"
#include "parents/parental_gate.h"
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

}  // namespace tb::desktop
