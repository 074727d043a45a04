// Whether a frame must be drawn again. A frame whose draw list is the same as the last one's, in
// the same room and the same place on the same canvas, shows the same picture: drawing it again
// only spends a phone's battery while a child thinks. What the draw list does not hold (a picture
// that has just come in, a canvas cleared by the browser) asks for the next frame by force().
#pragma once

#include <vector>

#include "runtime/game.h"

namespace tb::frontend {

// Two draw lists that put the same sprites, at the same animation frames, places, scales and
// depths, in the same order.
bool same_picture(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b);

// Where the room is drawn: the room (its background) and its fit on the canvas, in pixels.
struct View {
    int room = -1;
    double x = 0, y = 0, scale = 1;
    int width = 0, height = 0;
    bool operator==(const View&) const = default;
};

class Redraw {
  public:
    // True when this frame must be drawn: the first one, one after force(), or one whose view or
    // draw list differs from the last drawn. Keeps what it was given for the next frame.
    bool needed(const std::vector<DrawItem>& items, const View& view);
    void force() { m_forced = true; }

  private:
    std::vector<DrawItem> m_last;
    View m_view;
    bool m_forced = true;
};

}  // namespace tb::frontend
