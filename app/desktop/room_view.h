// Draws the running room into the letterbox: its background (a colour or a picture), carried on
// over the bars beside the room to the window's edges, then
// every instance back to front, each sprite scaled about its origin by the instance's drawing
// scale (a negative scale mirrors it) at its animation frame. Nothing else is drawn outside the
// room, and a picture wholly outside the room is not rasterised at all. An instance whose picture
// cannot be drawn shows a soft placeholder of its size.
//
// Drawing comes in two steps: prepare() finds (and rasterises) every picture of the frame, then
// paint() draws them. A front end prepares before it touches the window's picture, so that the
// raster a new picture is made from is gone before the window's memory is written (at the start
// the two would otherwise be held at once).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "letterbox.h"
#include "log.h"
#include "picture_cache.h"
#include "runtime/game.h"

namespace tb::desktop {

// The colour of a background written "#rrggbb"; nothing if it is not one.
std::optional<SDL_Color> parse_colour(const std::string& text);

// The room area a sprite covers when drawn at (x, y) with the given scale: the sprite's whole
// picture, not only its bounding box.
Rect sprite_area(const Sprite& sprite, double x, double y, double xscale, double yscale);

inline constexpr SDL_Color kBarColour{0, 0, 0, 255};
inline constexpr SDL_Color kNoBackground{255, 255, 255, 255};

class RoomView {
  public:
    RoomView(SDL_Renderer* renderer, PictureCache& pictures, Log& log)
        : m_renderer(renderer), m_pictures(pictures), m_log(log) {}

    // Draws the room with its draw list (Game::draw_list of this frame): prepare(), paint().
    void draw(const Game& game, const std::vector<DrawItem>& items, const Letterbox& box,
              std::uint32_t now_ms);
    // The pictures of the frame, found or made; what paint() will draw.
    void prepare(const Game& game, const std::vector<DrawItem>& items, const Letterbox& box,
                 std::uint32_t now_ms);
    // Draws what was prepared last.
    void paint();

  private:
    // One instance's picture (or its placeholder when the texture is null), in output pixels.
    struct Piece {
        SDL_Texture* texture = nullptr;
        Rect area;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    void prepare_background(const Room& room, std::uint32_t now_ms);
    void prepare_item(const Content& content, const DrawItem& item, std::uint32_t now_ms);
    void paint_bars();

    SDL_Renderer* m_renderer;
    PictureCache& m_pictures;
    Log& m_log;
    Letterbox m_box{};
    SDL_Color m_fill = kNoBackground;     // under the background picture, or in its place
    SDL_Texture* m_background = nullptr;  // the background picture, if it has one
    bool m_background_opaque = false;     // which hides the fill under it
    std::vector<Piece> m_pieces;          // back to front
};

}  // namespace tb::desktop
