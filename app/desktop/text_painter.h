// Lines of text drawn by the front end (the parental gate, the house ads), set in Andika Bold
// with SDL2_ttf at the pixel size they are shown, so they stay crisp at any window size. The
// game itself draws no text.
//
// Most sessions show no text at all: SDL2_ttf (with FreeType, HarfBuzz and GLib, about 2 MiB of
// memory once loaded) is opened only when the first line is measured or drawn, from the library
// file TB_TTF_LIBRARY names (the build sets it). A missing library or font is told once, and no
// text is drawn.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "log.h"

typedef struct _TTF_Font TTF_Font;

namespace tb::desktop {

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

// The file name the dynamic loader knows the text library by.
const char* default_text_library();

class TextPainter {
  public:
    TextPainter(SDL_Renderer* renderer, std::string font_file, Log& log,
                std::string library = default_text_library());
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Whether text can be set at all (loads the text library and the font if need be).
    bool has_font();
    // Whether the text library has been loaded (by the first line measured or drawn).
    bool loaded() const { return m_ttf != nullptr; }
    // How many sizes of the font are open.
    std::size_t fonts_open() const { return m_fonts.size(); }
    // Draws a line centred on (cx, cy), about `pixels` high.
    void draw(const std::string& line, double cx, double cy, double pixels, SDL_Color colour);
    // How wide the line is drawn at that height (0 when text cannot be set).
    double width(const std::string& line, double pixels);
    // Lets go of lines not drawn in the last many calls (sizes of a window that has changed).
    void trim();

  private:
    struct Library;
    TTF_Font* font(int size);
    bool load();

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
    std::string m_library;
    Log& m_log;
    std::unique_ptr<Library> m_ttf;  // the text library's calls, once loaded
    bool m_failed = false;           // the library could not be loaded
    bool m_font_failed = false;      // the font file could not be read
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t used = 0;  // the font call that last asked for it
    };
    // Open fonts by point size, at most kFontsHeld: each holds the font file open, and a window
    // resized again and again asks for size after size.
    static constexpr std::size_t kFontsHeld = 8;
    std::map<int, Font> m_fonts;
    std::uint64_t m_font_calls = 0;
    std::map<Key, Line> m_lines;
    std::uint64_t m_draws = 0;
};

}  // namespace tb::desktop
