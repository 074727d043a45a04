// The primary pointer: the mouse's left button, or the first finger on a touch screen. While a
// finger is down the other fingers are ignored, and the mouse events SDL makes up from touches
// are dropped (the finger events are used instead), so one tap is one Press and one Release.
// Positions come out in output pixels of the drawing area.
#pragma once

#include <cstdint>
#include <optional>

#include <SDL.h>

#include "runtime/game.h"

namespace tb::desktop {

struct ScreenPointer {
    PointerAction action = PointerAction::Move;
    double x = 0, y = 0;  // output pixels
};

// How window positions turn into output pixels.
struct PointerScale {
    double pixels_per_point_x = 1, pixels_per_point_y = 1;  // for the mouse
    int output_width = 1, output_height = 1;                // for touches (0..1 across it)
};

class PrimaryPointer {
  public:
    // The primary pointer's event that an SDL event makes, if any.
    std::optional<ScreenPointer> translate(const SDL_Event& event, const PointerScale& scale);
    bool is_down() const { return m_mouse_down || m_finger.has_value(); }

  private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
    };
    bool m_mouse_down = false;
    std::optional<Finger> m_finger;
};

}  // namespace tb::desktop
