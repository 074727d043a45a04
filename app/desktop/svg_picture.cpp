#include "svg_picture.h"

#include <SDL.h>

#include <cstdint>

#include "frontend/svg/draw.h"
#include "frontend/svg/read.h"

namespace tb::desktop {

SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why) {
    if (width <= 0 || height <= 0) {
        why = "no size to draw it at";
        return nullptr;
    }
    const std::optional<svg::Picture> picture = svg::read(svg, why);
    if (!picture) return nullptr;
    const svg::Fit fit = svg::fit(*picture, width, height);
    // A new surface starts clear.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, fit.width, fit.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        why = SDL_GetError();
        return nullptr;
    }
    const svg::Canvas canvas{static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
    if (!svg::draw(*picture, fit.scale, canvas)) {
        why = "it has too much in it to be drawn";
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace tb::desktop
