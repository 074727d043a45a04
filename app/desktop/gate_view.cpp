#include "gate_view.h"

#include <SDL_ttf.h>

#include <cmath>

#include "shapes.h"

namespace tb::desktop {
namespace {

constexpr SDL_Color kDim{20, 14, 30, 150};
constexpr SDL_Color kCard{255, 244, 220, 255};   // cream
constexpr SDL_Color kInk{59, 42, 74, 255};       // the outline plum
constexpr SDL_Color kButton{61, 142, 232, 255};  // blue
constexpr SDL_Color kFill{92, 193, 92, 255};     // green
constexpr SDL_Color kPressed{40, 100, 180, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

GateView::GateView(SDL_Renderer* renderer, std::string font_file, Log& log)
    : m_renderer(renderer), m_font_file(std::move(font_file)), m_log(log) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        m_log.line(std::string("no text: ") + TTF_GetError());
        m_font_failed = true;
    }
}

GateView::~GateView() {
    for (auto& [key, line] : m_lines) SDL_DestroyTexture(line.texture);
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* GateView::font(int pixels) {
    if (m_font_failed) return nullptr;
    if (auto it = m_fonts.find(pixels); it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_font_file.c_str(), pixels);
    if (!f) {
        m_log.line(m_font_file + ": cannot be read (" + TTF_GetError() +
                   "); install the Debian package fonts-sil-andika");
        m_font_failed = true;
        return nullptr;
    }
    m_fonts.emplace(pixels, f);
    return f;
}

bool GateView::has_font() {
    return font(32) != nullptr;
}

void GateView::text(const std::string& line, double cx, double cy, double pixels,
                    SDL_Color colour) {
    // The font's point size is chosen so that its line height is about `pixels`.
    const int size = std::max(6, static_cast<int>(std::lround(pixels * 0.8)));
    const auto key = std::make_pair(line + '\x1f' + std::to_string(colour.r) + "," +
                                        std::to_string(colour.g) + "," + std::to_string(colour.b),
                                    size);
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
}

void GateView::trim() {
    // Lines not drawn in the last few hundred draws (a window size that has gone) are let go.
    std::erase_if(m_lines, [&](const auto& entry) {
        if (m_draws - entry.second.used < 600) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void GateView::draw(const ParentalGate& gate, const GateLayout& g, std::uint32_t now_ms) {
    if (!gate.is_up()) return;
    ++m_draws;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h);
    fill_rect(m_renderer, Rect{0, 0, static_cast<double>(out_w), static_cast<double>(out_h)}, kDim);
    const double u = g.card.width / 72;
    fill_rounded_rect(m_renderer, g.card, 4 * u, kCard);

    // The close control: a round button with a cross.
    fill_rounded_rect(m_renderer, g.close, g.close.width / 2, kInk);
    text("\u00d7", g.close.x + g.close.width / 2, g.close.y + g.close.height / 2 - 0.3 * u,
         g.close.height * 1.2, kCard);

    const double cx = g.card.x + g.card.width / 2;
    text("Ask a grown-up", cx, g.card.y + 9 * u, g.title_size, kInk);
    if (gate.stage() == ParentalGate::Stage::Hold) {
        text("Press and hold the button for 3 seconds", cx, g.card.y + 17 * u, g.line_size, kInk);
        fill_rounded_rect(m_renderer, g.hold, 3 * u, gate.holding() ? kPressed : kButton);
        const double progress = gate.hold_progress(now_ms);
        if (progress > 0) {
            Rect bar = g.hold;
            bar.width *= progress;
            fill_rounded_rect(m_renderer, bar, std::min(3 * u, bar.width / 2), kFill);
        }
        text("Hold", cx, g.hold.y + g.hold.height / 2, g.title_size, kWhite);
    } else {
        text(
            "What is " + std::to_string(gate.first()) + " + " + std::to_string(gate.second()) + "?",
            cx, g.card.y + 17 * u, g.title_size, kInk);
        for (int i = 0; i < 3; ++i) {
            const Rect& r = g.answers[i];
            fill_rounded_rect(m_renderer, r, 3 * u,
                              gate.pressed_answer() == i ? kPressed : kButton);
            text(std::to_string(gate.choices()[i]), r.x + r.width / 2, r.y + r.height / 2,
                 g.title_size * 1.2, kWhite);
        }
    }
    if (m_draws % 300 == 0) trim();
}

void GateView::draw_note(const std::string& line, int out_width, int out_height) {
    ++m_draws;
    const GateLayout g = gate_layout(out_width, out_height);
    const double u = g.card.width / 72;
    const Rect strip{out_width / 2.0 - 24 * u, out_height - 14 * u, 48 * u, 9 * u};
    fill_rounded_rect(m_renderer, strip, 4.5 * u, SDL_Color{59, 42, 74, 230});
    text(line, strip.x + strip.width / 2, strip.y + strip.height / 2, g.line_size, kWhite);
}

}  // namespace tb::desktop
