#include "overlay_look.h"

namespace tb::desktop {

void overlay_look(const OverlayState& s, std::vector<double>& out) {
    out.clear();
    out.insert(out.end(), {static_cast<double>(s.out_width), static_cast<double>(s.out_height),
                           s.banner_showing ? 1.0 : 0.0, static_cast<double>(s.banner_edge),
                           s.card_up ? 1.0 : 0.0, s.note_up ? 1.0 : 0.0});
    const ParentalGate& gate = *s.gate;
    out.push_back(static_cast<double>(gate.stage()));
    if (!gate.is_up()) return;
    // The hold bar is drawn at the width its progress gives: no finer than a thousandth.
    const double progress =
        static_cast<double>(static_cast<int>(gate.hold_progress(s.now_ms) * 1000));
    out.insert(out.end(),
               {gate.holding() ? 1.0 : 0.0, progress, static_cast<double>(gate.first()),
                static_cast<double>(gate.second()), static_cast<double>(gate.pressed_answer())});
    for (int choice : gate.choices()) out.push_back(choice);
}

}  // namespace tb::desktop
