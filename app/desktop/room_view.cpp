#include "room_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "shapes.h"

namespace tb::desktop {

std::optional<SDL_Color> parse_colour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = digit(text[i + 1])) < 0) return std::nullopt;
    return SDL_Color{static_cast<Uint8>(v[0] * 16 + v[1]), static_cast<Uint8>(v[2] * 16 + v[3]),
                     static_cast<Uint8>(v[4] * 16 + v[5]), 255};
}

Rect sprite_area(const Sprite& sprite, double x, double y, double xscale, double yscale) {
    const double x0 = x - sprite.origin_x * xscale,
                 x1 = x + (sprite.width - sprite.origin_x) * xscale;
    const double y0 = y - sprite.origin_y * yscale,
                 y1 = y + (sprite.height - sprite.origin_y) * yscale;
    return Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void RoomView::draw(const Game& game, const std::vector<DrawItem>& items, const Letterbox& box,
                    std::uint32_t now_ms) {
    prepare(game, items, box, now_ms);
    paint();
}

void RoomView::prepare(const Game& game, const std::vector<DrawItem>& items, const Letterbox& box,
                       std::uint32_t now_ms) {
    m_box = box;
    prepare_background(game.room(), now_ms);
    m_pieces.clear();
    for (const DrawItem& item : items) prepare_item(game.content(), item, now_ms);
}

// The bars beside the room (or above and below it) carry its background on, as the web's do:
// its colour, or the background picture's outermost pixels drawn out to the window's edges, its
// corner pixels over the corners where two bars meet (beside an ad banner the room keeps above
// or below the banner's strip, and the strip's ends are such corners).
void RoomView::paint_bars() {
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &out_w, &out_h) != 0) return;
    const Letterbox& box = m_box;
    const double right = out_w - (box.x + box.width), below = out_h - (box.y + box.height);
    const double x1 = box.x + box.width - 1, y1 = box.y + box.height - 1;
    const Rect bars[] = {{0, box.y, box.x + 1, box.height}, {x1, box.y, right + 1, box.height},
                         {box.x, 0, box.width, box.y + 1},  {box.x, y1, box.width, below + 1},
                         {0, 0, box.x + 1, box.y + 1},      {x1, 0, right + 1, box.y + 1},
                         {0, y1, box.x + 1, below + 1},     {x1, y1, right + 1, below + 1}};
    const bool has[] = {box.x > 0,
                        right > 0,
                        box.y > 0,
                        below > 0,
                        box.x > 0 && box.y > 0,
                        right > 0 && box.y > 0,
                        box.x > 0 && below > 0,
                        right > 0 && below > 0};
    int tw = 0, th = 0;
    const bool picture =
        m_background && SDL_QueryTexture(m_background, nullptr, nullptr, &tw, &th) == 0;
    // The rows and columns a pixel in from the picture's edges: at a scale that puts its edge
    // between pixels, the outermost ones are only partly covered.
    const int x0 = tw > 2 ? 1 : 0, y0 = th > 2 ? 1 : 0;
    const int xn = tw - 1 - x0, yn = th - 1 - y0;
    const SDL_Rect edges[] = {{x0, 0, 1, th}, {xn, 0, 1, th}, {0, y0, tw, 1}, {0, yn, tw, 1},
                              {x0, y0, 1, 1}, {xn, y0, 1, 1}, {x0, yn, 1, 1}, {xn, yn, 1, 1}};
    for (std::size_t i = 0; i < std::size(bars); ++i) {
        if (!has[i]) continue;
        if (!picture || !m_background_opaque) fill_rect(m_renderer, bars[i], m_fill);
        if (!picture) continue;
        const SDL_FRect dest{static_cast<float>(bars[i].x), static_cast<float>(bars[i].y),
                             static_cast<float>(bars[i].width), static_cast<float>(bars[i].height)};
        SDL_RenderCopyF(m_renderer, m_background, &edges[i], &dest);
    }
}

void RoomView::paint() {
    paint_bars();
    const Letterbox& box = m_box;
    const SDL_Rect clip{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                        static_cast<int>(std::lround(box.width)),
                        static_cast<int>(std::lround(box.height))};
    SDL_RenderSetClipRect(m_renderer, &clip);
    if (!m_background_opaque)
        fill_rect(m_renderer, Rect{box.x, box.y, box.width, box.height}, m_fill);
    if (m_background) {
        const SDL_FRect dest{static_cast<float>(box.x), static_cast<float>(box.y),
                             static_cast<float>(box.width), static_cast<float>(box.height)};
        SDL_RenderCopyF(m_renderer, m_background, nullptr, &dest);
    }
    for (const Piece& piece : m_pieces) {
        if (!piece.texture) {
            // A soft placeholder where the picture would be, so that the thing can still be
            // found.
            fill_rounded_rect(m_renderer, piece.area,
                              std::min(piece.area.width, piece.area.height) * 0.2,
                              SDL_Color{255, 255, 255, 110});
            continue;
        }
        const SDL_FRect dest{static_cast<float>(piece.area.x), static_cast<float>(piece.area.y),
                             static_cast<float>(piece.area.width),
                             static_cast<float>(piece.area.height)};
        SDL_RenderCopyExF(m_renderer, piece.texture, nullptr, &dest, 0, nullptr, piece.flip);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void RoomView::prepare_background(const Room& room, std::uint32_t now_ms) {
    m_fill = kNoBackground;
    m_background = nullptr;
    m_background_opaque = false;
    if (room.background.empty()) return;
    if (room.background[0] == '#') {
        const auto colour = parse_colour(room.background);
        if (!colour)
            m_log.once("colour " + room.background, "room " + room.name + ": background \"" +
                                                        room.background +
                                                        "\" is not a colour #rrggbb");
        m_fill = colour.value_or(kNoBackground);
        return;
    }
    m_background = m_pictures.get(room.background, m_box.width, m_box.height, Look::Picture, now_ms,
                                  &m_background_opaque);
}

void RoomView::prepare_item(const Content& content, const DrawItem& item, std::uint32_t now_ms) {
    const Letterbox& box = m_box;
    if (item.sprite < 0 || item.sprite >= static_cast<SpriteId>(content.sprites.size())) return;
    const Sprite& sprite = content.sprites[item.sprite];
    // A sprite with no picture (the tracing glyph's touch pad, wider than the room) shows
    // nothing, as on the web; the placeholder below is for a picture that cannot be drawn.
    if (sprite.pictures.empty()) return;
    const Rect room_area = sprite_area(sprite, item.x, item.y, item.xscale, item.yscale);
    const auto [px, py] = box.to_pixels(room_area.x, room_area.y);
    // On whole pixels, its size rounded before its place (a square stays square): a picture
    // rasterised at that size then lands texel on pixel, crisp.
    const Rect area{std::round(px), std::round(py), std::round(room_area.width * box.scale),
                    std::round(room_area.height * box.scale)};
    if (area.width < 1 || area.height < 1) return;
    // Off the room (a piece dragged away, a celebration's sparks flying out): nothing of it
    // would show, so nothing is rasterised.
    if (area.x >= box.x + box.width || area.y >= box.y + box.height ||
        area.x + area.width <= box.x || area.y + area.height <= box.y)
        return;

    const int frames = static_cast<int>(sprite.pictures.size());
    const int frame = ((item.frame % frames) + frames) % frames;
    SDL_Texture* texture =
        m_pictures.get(sprite.pictures[frame], area.width, area.height,
                       sprite.silhouette ? Look::Silhouette : Look::Picture, now_ms);
    const int flip =
        (item.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (item.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    m_pieces.push_back(Piece{texture, area, static_cast<SDL_RendererFlip>(flip)});
}

}  // namespace tb::desktop
