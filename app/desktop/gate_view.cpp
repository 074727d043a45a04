#include "gate_view.h"

#include "shapes.h"

namespace tb::desktop {
void GateView::draw(const parents::ParentalGate& gate, const parents::GateLayout& g) {
    if (!gate.is_up()) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    fill_rect(m_renderer, Rect{0, 0, static_cast<double>(out_w), static_cast<double>(out_h)}, kDim);
    const double u = g.unit;
    fill_rounded_rect(m_renderer, g.card, 4 * u, kCardText.back);

    // The keyboard's focus: a ring in ink a little apart from the key or the close control it
    // is on (while locked the keys are not drawn and the focus is on the close control).
    const int focus = gate.focused();
    const bool on_close = focus == parents::ParentalGate::kClose;
    const Rect& focused = on_close ? g.close : g.keys[static_cast<std::size_t>(focus)];
    auto grown = [](const Rect& r, double by) {
        return Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
    };
    const Rect ring = grown(focused, 1.2 * u), gap = grown(focused, 0.6 * u);
    fill_rounded_rect(m_renderer, ring, on_close ? ring.width / 2 : 3.5 * u, kInk);
    fill_rounded_rect(m_renderer, gap, on_close ? gap.width / 2 : 3 * u, kCream);

    // The close control: a round button with a cross.
    fill_rounded_rect(m_renderer, g.close, g.close.width / 2, kCloseText.back);
    m_text.draw("\u00d7", g.close.centre_x(), g.close.centre_y(), g.close.height * 1.1,
                kCloseText.text);

    const double cx = g.card.centre_x();
    const std::string title = gate.title(), prompt = gate.prompt();
    m_text.draw(title, cx, g.title_y, fitted(title, g.title_width, g.title_size), kCardText.text);
    m_text.draw(prompt, cx, g.prompt_y, fitted(prompt, g.line_width, g.line_size), kCardText.text);
    if (gate.stage() == parents::ParentalGate::Stage::Locked) return;

    // The digits typed so far, in boxes outlined in ink.
    for (std::size_t i = 0; i < g.typed.size(); ++i) {
        const Rect& r = g.typed[i];
        fill_rounded_rect(m_renderer, r, 1.5 * u, kInk);
        const Rect inner{r.x + 0.6 * u, r.y + 0.6 * u, r.width - 1.2 * u, r.height - 1.2 * u};
        fill_rounded_rect(m_renderer, inner, 1.2 * u, kTypedText.back);
        if (i < gate.typed().size())
            m_text.draw(std::string(1, gate.typed()[i]), r.centre_x(), r.centre_y(), g.key_size,
                        kTypedText.text);
    }
    for (int k = 0; k < parents::ParentalGate::kKeys; ++k) {
        const Rect& r = g.keys[static_cast<std::size_t>(k)];
        const TextOn& on = gate.pressed_key() == k ? kPressedText : kKeyText;
        fill_rounded_rect(m_renderer, r, 2.5 * u, on.back);
        m_text.draw(std::to_string(gate.digit_at(k)), r.centre_x(), r.centre_y(), g.key_size,
                    on.text);
    }
}

double GateView::fitted(const std::string& line, double most_width, double pixels) {
    const double width = m_text.width(line, pixels);
    return width > most_width && width > 0 ? pixels * most_width / width : pixels;
}

void GateView::draw_note(const std::string& line, int out_width, int out_height) {
    const parents::GateLayout g = parents::gate_layout(out_width, out_height);
    const double u = g.unit;
    const Rect strip{out_width / 2.0 - 24 * u, out_height - 14 * u, 48 * u, 9 * u};
    fill_rounded_rect(m_renderer, strip, 4.5 * u, kNoteText.back);
    m_text.draw(line, strip.centre_x(), strip.centre_y(), g.line_size, kNoteText.text);
}

}  // namespace tb::desktop
