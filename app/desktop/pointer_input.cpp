#include "pointer_input.h"

namespace tb::desktop {

std::optional<ScreenPointer> PrimaryPointer::translate(const SDL_Event& event,
                                                       const PointerScale& scale) {
    auto mouse = [&](PointerAction action, Sint32 x, Sint32 y) {
        return ScreenPointer{action, x * scale.pixels_per_point_x, y * scale.pixels_per_point_y};
    };
    auto finger = [&](PointerAction action, const SDL_TouchFingerEvent& f) {
        return ScreenPointer{action, static_cast<double>(f.x) * scale.output_width,
                             static_cast<double>(f.y) * scale.output_height};
    };
    auto is_primary = [&](const SDL_TouchFingerEvent& f) {
        return m_finger && m_finger->touch == f.touchId && m_finger->finger == f.fingerId;
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                is_down())
                return std::nullopt;
            m_mouse_down = true;
            return mouse(PointerAction::Press, event.button.x, event.button.y);
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !m_mouse_down)
                return std::nullopt;
            m_mouse_down = false;
            return mouse(PointerAction::Release, event.button.x, event.button.y);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger) return std::nullopt;
            return mouse(PointerAction::Move, event.motion.x, event.motion.y);
        case SDL_FINGERDOWN:
            if (is_down()) return std::nullopt;
            m_finger = Finger{event.tfinger.touchId, event.tfinger.fingerId};
            return finger(PointerAction::Press, event.tfinger);
        case SDL_FINGERMOTION:
            if (!is_primary(event.tfinger)) return std::nullopt;
            return finger(PointerAction::Move, event.tfinger);
        case SDL_FINGERUP:
            if (!is_primary(event.tfinger)) return std::nullopt;
            m_finger.reset();
            return finger(PointerAction::Release, event.tfinger);
        default:
            return std::nullopt;
    }
}

}  // namespace tb::desktop
