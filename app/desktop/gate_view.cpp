#include "gate_view.h"

#include <algorithm>

#include "shapes.h"

namespace tb::desktop {
namespace {

constexpr SDL_Color kDim{20, 14, 30, 150};
constexpr SDL_Color kPressed{40, 100, 180, 255};

}  // namespace

void GateView::draw(const ParentalGate& gate, const GateLayout& g, std::uint32_t now_ms) {
    if (!gate.is_up()) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    fill_rect(m_renderer, Rect{0, 0, static_cast<double>(out_w), static_cast<double>(out_h)}, kDim);
    const double u = g.card.width / 72;
    fill_rounded_rect(m_renderer, g.card, 4 * u, kCream);

    // The close control: a round button with a cross.
    fill_rounded_rect(m_renderer, g.close, g.close.width / 2, kInk);
    m_text.draw("\u00d7", g.close.x + g.close.width / 2, g.close.y + g.close.height / 2,
                g.close.height * 1.1, kCream);

    const double cx = g.card.x + g.card.width / 2;
    m_text.draw("Ask a grown-up", cx, g.card.y + 9 * u, g.title_size, kInk);
    if (gate.stage() == ParentalGate::Stage::Hold) {
        m_text.draw("Press and hold the button for 3 seconds", cx, g.card.y + 17 * u, g.line_size,
                    kInk);
        fill_rounded_rect(m_renderer, g.hold, 3 * u, gate.holding() ? kPressed : kBlue);
        const double progress = gate.hold_progress(now_ms);
        if (progress > 0) {
            Rect bar = g.hold;
            bar.width *= progress;
            fill_rounded_rect(m_renderer, bar, std::min(3 * u, bar.width / 2), kGreen);
        }
        m_text.draw("Hold", cx, g.hold.y + g.hold.height / 2, g.title_size, kWhite);
    } else {
        m_text.draw(
            "What is " + std::to_string(gate.first()) + " + " + std::to_string(gate.second()) + "?",
            cx, g.card.y + 17 * u, g.title_size, kInk);
        for (int i = 0; i < 3; ++i) {
            const Rect& r = g.answers[i];
            fill_rounded_rect(m_renderer, r, 3 * u, gate.pressed_answer() == i ? kPressed : kBlue);
            m_text.draw(std::to_string(gate.choices()[i]), r.x + r.width / 2, r.y + r.height / 2,
                        g.title_size * 1.2, kWhite);
        }
    }
}

void GateView::draw_note(const std::string& line, int out_width, int out_height) {
    const GateLayout g = gate_layout(out_width, out_height);
    const double u = g.card.width / 72;
    const Rect strip{out_width / 2.0 - 24 * u, out_height - 14 * u, 48 * u, 9 * u};
    fill_rounded_rect(m_renderer, strip, 4.5 * u, SDL_Color{59, 42, 74, 230});
    m_text.draw(line, strip.x + strip.width / 2, strip.y + strip.height / 2, g.line_size, kWhite);
}

}  // namespace tb::desktop
