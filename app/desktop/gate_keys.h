// The keyboard at the gate: the digits from the row above the letters or the number pad, Tab
// and Shift-Tab to move the focus round the keys and the close control, Enter or Space to choose
// the focused one (Escape, which leaves the gate, is handled with the window's keys). A key
// counts once when it goes down: the repeats of a key held down are not typed (a child leaning
// on a digit would otherwise give wrong answer after wrong answer and lock the gate).
#pragma once

#include <SDL.h>

#include "parents/parental_gate.h"

namespace tb::desktop {

void gate_key(parents::ParentalGate& gate, const SDL_KeyboardEvent& key);

}  // namespace tb::desktop
