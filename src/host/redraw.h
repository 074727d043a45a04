// Whether a front end must draw a frame again: a child looking at a question for a minute sees
// the same picture 3600 times, and drawing it once is enough. A frame is the same as the last
// one drawn when the room is the same, its draw list is the same item for item, and what the
// front end draws over it (the parental gate, house ads, a note, the size of the drawing area,
// which fixes the letterbox) is the same. The front end names its overlay as a few numbers of
// its own choosing; anything that changes the look of the overlay must change one of them.
// Anything outside the game that spoils the picture (a window uncovered or resized, a lost
// drawing surface) forces the next frame to be drawn.
// A frame whose room and overlay are those of the last one, the picture on screen unspoilt, differs
// from it only in its draw list: a front end that keeps its picture between frames may draw it
// again only where the items that changed were and are (the web page does).
#pragma once

#include <span>
#include <vector>

#include "runtime/game.h"

namespace tb::host {

// Whether two draw lists put the same pictures in the same places, in the same order.
bool same_picture(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b);

class RedrawCheck {
  public:
    // Whether this frame must be drawn. When it returns true it takes this frame as the one
    // on screen; the front end then draws and presents it.
    bool must_draw(int room, const std::vector<DrawItem>& items, std::span<const double> overlay);
    // The picture on screen is spoilt: the next frame is drawn whatever it shows.
    void force() { m_forced = true; }
    // Whether the frame last let through must be drawn whole: the first one, one forced, another
    // room or another overlay. When false only its draw list differs from the one before.
    bool whole() const { return m_whole; }

    // How many frames were let through to be drawn, and how many were not.
    std::uint64_t drawn() const { return m_drawn; }
    std::uint64_t skipped() const { return m_skipped; }

  private:
    bool m_forced = true;  // nothing is on screen yet
    bool m_whole = true;
    int m_room = -1;
    std::vector<DrawItem> m_items;
    std::vector<double> m_overlay;
    std::uint64_t m_drawn = 0;
    std::uint64_t m_skipped = 0;
};

}  // namespace tb::host
