// The parents' corner on the desktop, over the game while it is open (the game waits beneath):
// a cream card with its two tabs, Settings and Progress, and a close control; drawn with the
// front end's own shapes and text where parents/corner.h lays it out. A choice tapped on the
// Settings page applies at once and is kept.
#pragma once

#include <SDL.h>

#include "parents/corner.h"
#include "parents/parents_data.h"
#include "runtime/content.h"
#include "runtime/game.h"
#include "text_painter.h"

namespace tb::desktop {

class ParentsCorner {
  public:
    ParentsCorner(parents::ParentsData& data, const Content& content)
        : m_data(data), m_content(content) {}

    void open() {
        m_up = true;
        m_page = parents::CornerPage::Settings;
        m_focus = {parents::CornerSpot::Kind::Tab, 0};
        m_keyboard = false;
    }
    void close() { m_up = false; }
    bool is_up() const { return m_up; }
    parents::CornerPage page() const { return m_page; }

    // A press and its release on the same part of the card act.
    void pointer(PointerAction action, double x, double y, int out_w, int out_h);
    // The keyboard (Escape, which closes the corner, is handled with the window's keys): Tab
    // and Shift-Tab, or the arrows, move the focus round the page's parts; Enter or Space acts
    // on the focused one as a tap would. The focus ring shows once a key has moved it.
    void key(SDL_Keycode key, bool shift);
    void draw(SDL_Renderer* renderer, TextPainter& text, int out_w, int out_h) const;

  private:
    parents::ParentsData& m_data;
    const Content& m_content;
    bool m_up = false;
    parents::CornerPage m_page = parents::CornerPage::Settings;
    parents::CornerSpot m_pressed;
    parents::CornerSpot m_focus{parents::CornerSpot::Kind::Tab, 0};
    bool m_keyboard = false;

    void act(const parents::CornerSpot& spot);
};

}  // namespace tb::desktop
