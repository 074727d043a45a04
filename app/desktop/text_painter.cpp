#include "text_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace tb::desktop {

TextPainter::TextPainter(SDL_Renderer* renderer, std::string font_file, Log& log)
    : m_renderer(renderer), m_font_file(std::move(font_file)), m_log(log) {
    m_initialised = TTF_Init() == 0;
    if (!m_initialised) {
        m_log.line(std::string("no text: ") + TTF_GetError());
        m_failed = true;
    }
}

TextPainter::~TextPainter() {
    for (auto& [key, line] : m_lines) SDL_DestroyTexture(line.texture);
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
    if (m_initialised) TTF_Quit();
}

TTF_Font* TextPainter::font(int size) {
    if (m_failed) return nullptr;
    if (auto it = m_fonts.find(size); it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_font_file.c_str(), size);
    if (!f) {
        m_log.line(m_font_file + ": cannot be read (" + TTF_GetError() +
                   "); install the Debian package fonts-sil-andika");
        m_failed = true;
        return nullptr;
    }
    m_fonts.emplace(size, f);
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
    if (!f || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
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
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), colour);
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
