// Draws the parental gate over the game: the game dimmed behind a card that says "Ask a
// grown-up", the hold button filling up over three seconds, then the sum and its three
// numbers; a close control in the card's corner. Also the short note that the link was copied
// after sharing.
#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

#include "parental_gate.h"
#include "text_painter.h"

namespace tb::desktop {

// The front end's own colours: the outline plum, the cream of paper, the palette's blue and
// green.
inline constexpr SDL_Color kInk{59, 42, 74, 255};
inline constexpr SDL_Color kCream{255, 244, 220, 255};
inline constexpr SDL_Color kBlue{61, 142, 232, 255};
inline constexpr SDL_Color kGreen{92, 193, 92, 255};
inline constexpr SDL_Color kWhite{255, 255, 255, 255};

class GateView {
  public:
    GateView(SDL_Renderer* renderer, TextPainter& text) : m_renderer(renderer), m_text(text) {}

    void draw(const ParentalGate& gate, const GateLayout& layout, std::uint32_t now_ms);
    // A line of text in a rounded strip near the bottom of the drawing area.
    void draw_note(const std::string& line, int out_width, int out_height);

  private:
    SDL_Renderer* m_renderer;
    TextPainter& m_text;
};

}  // namespace tb::desktop
