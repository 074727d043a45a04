// The parental gate: before the game leaves for the store page (rate) or hands its link on
// (share), a grown-up must press and hold a button for three seconds and then tap the answer of
// a sum among three numbers. A small child who taps about does not get through; a tap on the
// close control, a wrong answer or Escape lets the request go, as a failed opening would.
//
// The gate lives in the front end and in real time: the game keeps running its frames while it
// is up, and nothing the game sees (its frames, its trace) changes. This part holds only the
// gate's logic and layout; drawing is in gate_view.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "letterbox.h"
#include "runtime/game.h"

namespace tb::desktop {

// Where the gate's parts lie in a drawing area of the given size (pixels).
struct GateLayout {
    Rect card;
    Rect close;
    Rect hold;
    std::array<Rect, 3> answers;
    double title_size = 0;  // pixel heights of the text lines
    double line_size = 0;
};
GateLayout gate_layout(int out_width, int out_height);

enum class LeaveAction : std::uint8_t { OpenUrl, Share };

struct LeaveRequest {
    LeaveAction action = LeaveAction::OpenUrl;
    std::string text;  // the web address, or the text to share
};

class ParentalGate {
  public:
    static constexpr std::uint32_t kHoldMs = 3000;

    enum class Stage : std::uint8_t { Closed, Hold, Sum };

    // Puts the gate up for a request. While a request waits at the gate, later ones are let
    // go (returns false).
    bool open(LeaveRequest request, std::mt19937& random);
    // Lets the waiting request go and takes the gate down.
    void close();
    // A pointer event in drawing-area pixels at real time now_ms.
    void pointer(PointerAction action, double x, double y, std::uint32_t now_ms,
                 const GateLayout& layout);
    // Time passes: a hold of kHoldMs opens the sum.
    void update(std::uint32_t now_ms);
    // The request a grown-up let through, once.
    std::optional<LeaveRequest> take_passed();

    Stage stage() const { return m_stage; }
    bool is_up() const { return m_stage != Stage::Closed; }
    // How far the hold has come, 0 to 1.
    double hold_progress(std::uint32_t now_ms) const;
    bool holding() const { return m_holding; }
    int first() const { return m_first; }
    int second() const { return m_second; }
    const std::array<int, 3>& choices() const { return m_choices; }
    int pressed_answer() const { return m_pressed_answer; }  // -1: none

  private:
    Stage m_stage = Stage::Closed;
    LeaveRequest m_request;
    std::optional<LeaveRequest> m_passed;
    bool m_holding = false;
    std::uint32_t m_hold_since = 0;
    bool m_close_pressed = false;
    int m_pressed_answer = -1;
    int m_first = 0, m_second = 0;
    std::array<int, 3> m_choices{};
};

}  // namespace tb::desktop
