#include "overlay_look.h"

namespace tb::desktop {

void overlay_look(const OverlayState& s, std::vector<double>& out) {
    out.clear();
    out.insert(out.end(), {static_cast<double>(s.out_width), static_cast<double>(s.out_height),
                           s.banner_showing ? 1.0 : 0.0, static_cast<double>(s.banner_edge),
                           s.card_up ? 1.0 : 0.0, s.note_up ? 1.0 : 0.0, s.corner_up ? 1.0 : 0.0});
    if (s.corner_up) out.push_back(static_cast<double>(s.now_ms));
    const parents::ParentalGate& gate = *s.gate;
    out.push_back(static_cast<double>(gate.stage()));
    if (!gate.is_up()) return;
    // The card shows the number in words (a new number is a new answer), the keypad's digits,
    // what is typed, the key held down and the one the keyboard is on, the lock's seconds.
    out.insert(out.end(),
               {static_cast<double>(gate.answer()), static_cast<double>(gate.pressed_key()),
                static_cast<double>(gate.focused()), static_cast<double>(gate.wrong()),
                gate.last_wrong() ? 1.0 : 0.0, static_cast<double>(gate.locked_seconds()),
                static_cast<double>(gate.typed().size())});
    for (char c : gate.typed()) out.push_back(c);
    for (int k = 0; k < parents::ParentalGate::kKeys; ++k) out.push_back(gate.digit_at(k));
}

}  // namespace tb::desktop
