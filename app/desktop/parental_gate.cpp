#include "parental_gate.h"

#include <algorithm>

namespace tb::desktop {

GateLayout gate_layout(int out_width, int out_height) {
    // One unit is a hundredth of the width of a 16:10 area that fits the drawing area.
    const double u = std::min(out_width / 100.0, out_height / 62.5);
    GateLayout g;
    g.card = {out_width / 2.0 - 36 * u, out_height / 2.0 - 23 * u, 72 * u, 46 * u};
    g.close = {g.card.x + g.card.width - 9 * u, g.card.y + 2 * u, 7 * u, 7 * u};
    g.hold = {out_width / 2.0 - 20 * u, g.card.y + 24 * u, 40 * u, 14 * u};
    for (int i = 0; i < 3; ++i)
        g.answers[i] = {out_width / 2.0 + (i - 1) * 20 * u - 8 * u, g.card.y + 24 * u, 16 * u,
                        14 * u};
    g.title_size = 6 * u;
    g.line_size = 4 * u;
    return g;
}

bool ParentalGate::open(LeaveRequest request, std::mt19937& random) {
    if (is_up()) return false;
    m_request = std::move(request);
    m_stage = Stage::Hold;
    m_holding = false;
    m_close_pressed = false;
    m_pressed_answer = -1;
    // A sum with a two-digit answer, 10 to 18; the wrong choices lie within three of it.
    m_first = std::uniform_int_distribution<int>(4, 9)(random);
    m_second = std::uniform_int_distribution<int>(6, 9)(random);
    if (random() & 1) std::swap(m_first, m_second);
    const int sum = m_first + m_second;
    std::array<int, 6> near{sum - 3, sum - 2, sum - 1, sum + 1, sum + 2, sum + 3};
    std::shuffle(near.begin(), near.end(), random);
    m_choices = {sum, near[0], near[1]};
    std::shuffle(m_choices.begin(), m_choices.end(), random);
    return true;
}

void ParentalGate::close() {
    m_stage = Stage::Closed;
    m_holding = false;
    m_close_pressed = false;
    m_pressed_answer = -1;
}

void ParentalGate::pointer(PointerAction action, double x, double y, std::uint32_t now_ms,
                           const GateLayout& layout) {
    if (!is_up()) return;
    update(now_ms);
    if (!is_up()) return;
    const bool on_close = layout.close.contains(x, y);
    switch (action) {
        case PointerAction::Press:
            m_close_pressed = on_close;
            if (m_stage == Stage::Hold && layout.hold.contains(x, y)) {
                m_holding = true;
                m_hold_since = now_ms;
            }
            if (m_stage == Stage::Sum) {
                m_pressed_answer = -1;
                for (int i = 0; i < 3; ++i)
                    if (layout.answers[i].contains(x, y)) m_pressed_answer = i;
            }
            break;
        case PointerAction::Move:
            // Sliding off the button ends the hold; it starts again from nothing.
            if (m_holding && !layout.hold.contains(x, y)) m_holding = false;
            break;
        case PointerAction::Release: {
            m_holding = false;
            if (m_close_pressed && on_close) {
                close();
                return;
            }
            m_close_pressed = false;
            if (m_stage == Stage::Sum && m_pressed_answer >= 0) {
                const int answer = m_pressed_answer;
                m_pressed_answer = -1;
                if (!layout.answers[answer].contains(x, y)) break;  // slid off: no answer
                if (m_choices[answer] == m_first + m_second) m_passed = std::move(m_request);
                close();
            }
            break;
        }
    }
}

void ParentalGate::update(std::uint32_t now_ms) {
    if (m_stage == Stage::Hold && m_holding && now_ms - m_hold_since >= kHoldMs) {
        m_stage = Stage::Sum;
        m_holding = false;
        m_pressed_answer = -1;
    }
}

std::optional<LeaveRequest> ParentalGate::take_passed() {
    std::optional<LeaveRequest> out = std::move(m_passed);
    m_passed.reset();
    return out;
}

double ParentalGate::hold_progress(std::uint32_t now_ms) const {
    if (m_stage == Stage::Sum) return 1;
    if (!m_holding) return 0;
    return std::min(1.0, static_cast<double>(now_ms - m_hold_since) / kHoldMs);
}

}  // namespace tb::desktop
