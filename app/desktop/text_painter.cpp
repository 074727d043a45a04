#include "text_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "loaded_library.h"

namespace tb::desktop {

#ifndef TB_TTF_LIBRARY
#define TB_TTF_LIBRARY "libSDL2_ttf-2.0.so.0"
#endif

// The calls of SDL2_ttf the painter makes, found in the library once it is loaded.
struct TextPainter::Library {
    void* handle = nullptr;
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) open_font = nullptr;
    decltype(&TTF_CloseFont) close_font = nullptr;
    decltype(&TTF_SizeUTF8) size_utf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) render_utf8 = nullptr;
};

namespace {}  // namespace

const char* default_text_library() {
    return TB_TTF_LIBRARY;
}

TextPainter::TextPainter(SDL_Renderer* renderer, std::string font_file, Log& log,
                         std::string library)
    : m_renderer(renderer),
      m_font_file(std::move(font_file)),
      m_library(std::move(library)),
      m_log(log) {}

TextPainter::~TextPainter() {
    for (auto& [key, line] : m_lines) SDL_DestroyTexture(line.texture);
    if (m_ttf) {
        for (auto& [size, f] : m_fonts) m_ttf->close_font(f.font);
        m_ttf->quit();
        SDL_UnloadObject(m_ttf->handle);
    }
}

bool TextPainter::load() {
    if (m_ttf) return true;
    if (m_failed) return false;
    m_failed = true;  // until everything below is found
    auto lib = std::make_unique<Library>();
    lib->handle = SDL_LoadObject(m_library.c_str());
    if (!lib->handle) {
        m_log.line(std::string("no text: ") + SDL_GetError() +
                   "; install the Debian package libsdl2-ttf-2.0-0");
        return false;
    }
    if (!(find_call(lib->handle, "TTF_Init", lib->init) &&
          find_call(lib->handle, "TTF_Quit", lib->quit) &&
          find_call(lib->handle, "TTF_OpenFont", lib->open_font) &&
          find_call(lib->handle, "TTF_CloseFont", lib->close_font) &&
          find_call(lib->handle, "TTF_SizeUTF8", lib->size_utf8) &&
          find_call(lib->handle, "TTF_RenderUTF8_Blended", lib->render_utf8))) {
        m_log.line("no text: " + m_library + " lacks " + SDL_GetError());
        SDL_UnloadObject(lib->handle);
        return false;
    }
    if (lib->init() != 0) {
        m_log.line(std::string("no text: ") + SDL_GetError());
        SDL_UnloadObject(lib->handle);
        return false;
    }
    m_ttf = std::move(lib);
    m_failed = false;
    return true;
}

TTF_Font* TextPainter::font(int size) {
    if (!load()) return nullptr;
    ++m_font_calls;
    if (auto it = m_fonts.find(size); it != m_fonts.end()) {
        it->second.used = m_font_calls;
        return it->second.font;
    }
    if (m_font_failed) return nullptr;
    TTF_Font* f = m_ttf->open_font(m_font_file.c_str(), size);
    if (!f) {
        m_log.line(m_font_file + ": cannot be read (" + SDL_GetError() +
                   "); install the Debian package fonts-sil-andika");
        m_font_failed = true;
        return nullptr;
    }
    // The size asked for longest ago makes room (its lines already drawn stay as they are).
    if (m_fonts.size() >= kFontsHeld) {
        auto oldest = std::min_element(
            m_fonts.begin(), m_fonts.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        m_ttf->close_font(oldest->second.font);
        m_fonts.erase(oldest);
    }
    m_fonts.emplace(size, Font{f, m_font_calls});
    return f;
}

bool TextPainter::has_font() {
    return font(32) != nullptr;
}

namespace {

// Andika's line is about 1.25 of its point size.
int point_size(double pixels) {
    return std::max(6, static_cast<int>(std::lround(pixels * 0.8)));
}

}  // namespace

double TextPainter::width(const std::string& line, double pixels) {
    TTF_Font* f = font(point_size(pixels));
    int w = 0, h = 0;
    if (!f || m_ttf->size_utf8(f, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextPainter::draw(const std::string& line, double cx, double cy, double pixels,
                       SDL_Color colour) {
    ++m_draws;
    const int size = point_size(pixels);
    const Key key{
        line, size,
        static_cast<std::uint32_t>(colour.r << 24 | colour.g << 16 | colour.b << 8 | colour.a)};
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        TTF_Font* f = font(size);
        if (!f) return;
        SDL_Surface* s = m_ttf->render_utf8(f, line.c_str(), colour);
        if (!s) return;
        Line l;
        l.texture = SDL_CreateTextureFromSurface(m_renderer, s);
        l.width = s->w;
        l.height = s->h;
        SDL_FreeSurface(s);
        if (!l.texture) return;
        it = m_lines.emplace(key, l).first;
    }
    it->second.used = m_draws;
    const SDL_FRect dest{static_cast<float>(cx - it->second.width / 2.0),
                         static_cast<float>(cy - it->second.height / 2.0),
                         static_cast<float>(it->second.width),
                         static_cast<float>(it->second.height)};
    SDL_RenderCopyF(m_renderer, it->second.texture, nullptr, &dest);
    if (m_draws % 1000 == 0) trim();
}

void TextPainter::trim() {
    std::erase_if(m_lines, [&](const auto& entry) {
        if (m_draws - entry.second.used < 1000) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace tb::desktop
