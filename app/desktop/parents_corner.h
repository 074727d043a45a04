// The parents' corner on the desktop, over the game while it is open (the game waits beneath):
// a cream card with its two tabs, Settings and Progress, and a close control; drawn with the
// front end's own shapes and text where parents/corner.h lays it out. A choice tapped on the
// Settings page applies at once and is kept.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "parents/corner.h"
#include "parents/parents_data.h"
#include "runtime/content.h"
#include "runtime/game.h"
#include "text_painter.h"

namespace tb::desktop {

// A line of the corner's words: where it is drawn (from the left or the right of its box, or
// centred in it), at what line height and colour; `scrolls` for the Progress page's list, which
// moves with the scroll and is clipped to its place.
struct CornerText {
    enum class Align : std::uint8_t { Left, Centre, Right };
    std::string line;
    host::Rect box;
    double size = 0;
    Align align = Align::Left;
    SDL_Color colour{};
    bool scrolls = false;
};

class ParentsCorner {
  public:
    ParentsCorner(parents::ParentsData& data, const Registry& registry, const Content& content)
        : m_data(data), m_registry(registry), m_content(content) {}

    void open() {
        m_up = true;
        m_page = parents::CornerPage::Settings;
        m_focus = {parents::CornerSpot::Kind::Tab, 0};
        m_keyboard = false;
        m_scroll = 0;
        m_drag = false;
    }
    void close() { m_up = false; }
    bool is_up() const { return m_up; }
    parents::CornerPage page() const { return m_page; }

    // A press and its release on the same part of the card act; a press on the Progress
    // page's list drags it up and down.
    void pointer(PointerAction action, double x, double y, int out_w, int out_h);
    // The keyboard (Escape, which closes the corner, is handled with the window's keys): Tab
    // and Shift-Tab, or the arrows, move the focus round the page's parts; Enter or Space acts
    // on the focused one as a tap would. The focus ring shows once a key has moved it. On the
    // Progress page the up and down arrows, Page Up, Page Down, Home and End scroll the list.
    void key(SDL_Keycode key, bool shift, int out_w, int out_h);
    // The mouse wheel turned by `notches` (up is more than 0): the Progress page's list scrolls.
    void wheel(double notches, int out_w, int out_h);
    // How far the Progress page's list is scrolled, in window pixels.
    double scroll() const { return m_scroll; }
    void draw(SDL_Renderer* renderer, TextPainter& text, int out_w, int out_h) const;
    // The words the corner draws now, where and how.
    std::vector<CornerText> texts(int out_w, int out_h) const;

  private:
    parents::ParentsData& m_data;
    const Registry& m_registry;
    const Content& m_content;
    bool m_up = false;
    parents::CornerPage m_page = parents::CornerPage::Settings;
    parents::CornerSpot m_pressed;
    parents::CornerSpot m_focus{parents::CornerSpot::Kind::Tab, 0};
    bool m_keyboard = false;
    double m_scroll = 0;  // the Progress page's list, scrolled up by this many pixels
    bool m_drag = false;  // a press on the list drags it
    double m_drag_from = 0, m_drag_scroll = 0;

    void act(const parents::CornerSpot& spot);
    void scroll_by(double pixels, int out_w, int out_h);
};

}  // namespace tb::desktop
