#include "parents/gate_layout.h"

#include <algorithm>

namespace tb::parents {

GateLayout gate_layout(int out_width, int out_height, GateShape shape) {
    // A window taller than wide (a phone held upright) gives the card nearly its whole width.
    const double u =
        std::min(out_width / (out_height > out_width ? 80.0 : 100.0), out_height / 62.5);
    GateLayout g;
    g.unit = u;
    g.shape = shape;
    const double card_h = shape == GateShape::Locked ? 23 * u : 58 * u;
    g.card = {out_width / 2.0 - 38 * u, out_height / 2.0 - card_h / 2, 76 * u, card_h};
    g.close = {g.card.x + g.card.width - 11.5 * u, g.card.y + 2 * u, 9.5 * u, 9.5 * u};
    g.title_y = g.card.y + 7 * u;
    g.prompt_y = g.card.y + 15 * u;
    g.title_size = 5.5 * u;
    g.line_size = 4 * u;
    g.key_size = 6 * u;
    g.title_width = g.card.width - 2 * (g.card.x + g.card.width - g.close.x + 1.5 * u);
    g.line_width = g.card.width - 6 * u;
    const double cx = out_width / 2.0;
    for (int i = 0; i < ParentalGate::kDigits; ++i)
        g.typed[static_cast<std::size_t>(i)] = {cx - 9 * u + i * 10 * u, g.card.y + 20 * u, 8 * u,
                                                8 * u};
    // Keys of 11 units with gaps of 2.5: five across make 65 units.
    constexpr double kKey = 11, kGap = 2.5;
    for (int i = 0; i < ParentalGate::kKeys; ++i) {
        const int column = i % 5, row = i / 5;
        g.keys[static_cast<std::size_t>(i)] = {cx - 32.5 * u + column * (kKey + kGap) * u,
                                               g.card.y + 31 * u + row * (kKey + kGap) * u,
                                               kKey * u, kKey * u};
    }
    return g;
}

int GateLayout::key_at(double x, double y) const {
    if (close.contains(x, y)) return ParentalGate::kClose;
    if (shape == GateShape::Locked) return ParentalGate::kNowhere;
    for (int i = 0; i < ParentalGate::kKeys; ++i)
        if (keys[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return ParentalGate::kNowhere;
}

}  // namespace tb::parents
