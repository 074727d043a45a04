// The keyboard on the game's own buttons, for a grown-up without a mouse: Tab and Shift-Tab
// move a focus ring round the buttons of the room (the main menu's parents' button among them)
// in reading order, top to bottom and left to right; Enter or Space presses the focused one as
// a tap at its centre would. The ring shows once a key has moved it and goes with the room or
// the first touch of a pointer. The game's objects are not touched: a key becomes the pointer
// events a tap makes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/game.h"

namespace tb::desktop {

class KeyFocus {
  public:
    enum class Key : std::uint8_t { Next, Previous, Choose };

    // A key on the game. Returns the pointer events of the tap it makes (a move onto the
    // button and a press, whose release follows a frame later: release()), or none.
    std::vector<PointerEvent> key(const Game& game, Key key);
    // The release of the tap a key made, once, for the frame after its press.
    std::optional<PointerEvent> release();
    // A pointer was used: the ring goes until a key brings it back.
    void pointer_used() { m_shown = false; }
    // The box of the focused button, in room pixels, while the ring shows.
    std::optional<Box> ring(const Game& game) const;

  private:
    // The buttons of the room in reading order.
    static std::vector<const Instance*> buttons(const Game& game);
    const Instance* focused(const Game& game) const;

    InstanceId m_focus = 0;
    bool m_has_focus = false;
    bool m_shown = false;
    int m_room = -1;
    std::optional<PointerEvent> m_release;
};

}  // namespace tb::desktop
