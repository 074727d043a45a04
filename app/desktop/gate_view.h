// Draws the parental gate over the game: the game dimmed behind a card that says "Ask a
// grown-up", the hold button filling up over three seconds, then the sum and its three
// numbers; a close control in the card's corner. Also the short note that the link was copied
// after sharing. Text is set in Andika Bold with SDL2_ttf at the pixel size it is shown.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>

#include "log.h"
#include "parental_gate.h"

typedef struct _TTF_Font TTF_Font;

namespace tb::desktop {

inline constexpr const char* kGateFont = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

class GateView {
  public:
    GateView(SDL_Renderer* renderer, std::string font_file, Log& log);
    ~GateView();
    GateView(const GateView&) = delete;
    GateView& operator=(const GateView&) = delete;

    // Whether text can be set: without the font the gate cannot ask its sum.
    bool has_font();
    void draw(const ParentalGate& gate, const GateLayout& layout, std::uint32_t now_ms);
    // A line of text in a rounded strip near the bottom of the drawing area.
    void draw_note(const std::string& text, int out_width, int out_height);

  private:
    TTF_Font* font(int pixels);
    // Draws a line of text centred on (cx, cy), `pixels` high.
    void text(const std::string& line, double cx, double cy, double pixels, SDL_Color colour);
    void trim();

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t used = 0;
    };

    SDL_Renderer* m_renderer;
    std::string m_font_file;
    Log& m_log;
    bool m_font_failed = false;
    std::map<int, TTF_Font*> m_fonts;  // by point size
    std::map<std::pair<std::string, int>, Line> m_lines;
    std::uint64_t m_draws = 0;
};

}  // namespace tb::desktop
