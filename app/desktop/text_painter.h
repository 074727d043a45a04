// Lines of text drawn by the front end (the parental gate, the house ads), set in Andika Bold
// with SDL2_ttf at the pixel size they are shown, so they stay crisp at any window size. The
// game itself draws no text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>

#include "log.h"

typedef struct _TTF_Font TTF_Font;

namespace tb::desktop {

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

class TextPainter {
  public:
    TextPainter(SDL_Renderer* renderer, std::string font_file, Log& log);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Whether text can be set at all.
    bool has_font();
    // Draws a line centred on (cx, cy), about `pixels` high.
    void draw(const std::string& line, double cx, double cy, double pixels, SDL_Color colour);
    // How wide the line is drawn at that height (0 when text cannot be set).
    double width(const std::string& line, double pixels);
    // Lets go of lines not drawn in the last many calls (sizes of a window that has changed).
    void trim();

  private:
    TTF_Font* font(int size);

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t used = 0;
    };
    struct Key {
        std::string text;
        int size;
        std::uint32_t colour;
        auto operator<=>(const Key&) const = default;
    };

    SDL_Renderer* m_renderer;
    std::string m_font_file;
    Log& m_log;
    bool m_initialised = false;
    bool m_failed = false;
    std::map<int, TTF_Font*> m_fonts;  // by point size
    std::map<Key, Line> m_lines;
    std::uint64_t m_draws = 0;
};

}  // namespace tb::desktop
