// Where the parental gate's parts lie on a screen of the given size, for the front ends that
// draw it themselves (the desktop) and for tests that tap it as a finger would: a card in the
// middle, its title and prompt, two boxes for the digits typed, a keypad of two rows of five
// keys and a close control in the card's corner.
#pragma once

#include <array>
#include <cstdint>

#include "host/rect.h"
#include "parents/parental_gate.h"

namespace tb::parents {

using host::Rect;

// While the gate is locked its card holds only the title and the time to wait: a shorter card,
// still in the middle, with no keys or boxes on it.
enum class GateShape : std::uint8_t { Asking, Locked };

struct GateLayout {
    Rect card;
    Rect close;
    std::array<Rect, ParentalGate::kKeys> keys;
    std::array<Rect, ParentalGate::kDigits> typed;
    double title_y = 0, prompt_y = 0;                    // centres of the text lines
    double title_size = 0, line_size = 0, key_size = 0;  // pixel heights of the text
    // How wide the lines may be, centred on the card: the title keeps clear of the close
    // control on its row, the prompt of the card's edges.
    double title_width = 0, line_width = 0;
    // A hundredth of the width of the 16:10 area that fits the screen (of a 5:4 one when the
    // screen is taller than wide): at a phone's size either way, the words are 16 pixels or more
    // and the keys and the close control 48 pixels or more, 8 apart.
    double unit = 1;

    GateShape shape = GateShape::Asking;

    // The key under (x, y): a keypad place (none while locked), ParentalGate::kClose, or
    // kNowhere.
    int key_at(double x, double y) const;
};

GateLayout gate_layout(int out_width, int out_height, GateShape shape = GateShape::Asking);
inline GateShape gate_shape(const ParentalGate& gate) {
    return gate.stage() == ParentalGate::Stage::Locked ? GateShape::Locked : GateShape::Asking;
}

}  // namespace tb::parents
