#include "gate_keys.h"

namespace tb::desktop {

void gate_key(parents::ParentalGate& gate, const SDL_KeyboardEvent& key) {
    using Direction = parents::ParentalGate::Direction;
    if (key.type != SDL_KEYDOWN || key.repeat != 0) return;
    const SDL_Keycode k = key.keysym.sym;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    if (k >= SDLK_0 && k <= SDLK_9)
        gate.type_digit(k - SDLK_0);
    else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        gate.type_digit(k - SDLK_KP_1 + 1);
    else if (k == SDLK_KP_0)
        gate.type_digit(0);
    else if (k == SDLK_TAB)
        gate.move_focus(shift ? Direction::Back : Direction::Forward);
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
        gate.choose_focused();
}

}  // namespace tb::desktop
