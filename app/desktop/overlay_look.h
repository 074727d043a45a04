// What the desktop draws over the room, named as a few numbers for the redraw check
// (host/redraw.h): two frames whose numbers are the same show the same overlays. Anything
// the drawing of the parental gate (gate_view.h), the house ads (house_ads.h), the parents'
// corner (parents_corner.h) or the note reads is here; a change to what they draw from must be
// added here too.
#pragma once

#include <cstdint>
#include <vector>

#include "parents/parental_gate.h"

namespace tb::desktop {

struct OverlayState {
    int out_width = 0, out_height = 0;  // the drawing area, which also fixes the letterbox
    const parents::ParentalGate* gate = nullptr;
    std::uint32_t now_ms = 0;
    bool banner_showing = false;
    int banner_edge = 0;
    bool card_up = false;
    bool note_up = false;
    // While the parents' corner is open every frame is drawn: a grown-up is there for a few
    // moments, and its sliders and pages follow the pointer.
    bool corner_up = false;
};

// Fills `out` (its room kept from frame to frame).
void overlay_look(const OverlayState& state, std::vector<double>& out);

}  // namespace tb::desktop
