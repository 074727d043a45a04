#include "svg_picture.h"

#include <SDL.h>

#include "svg/draw.h"
#include "svg/read.h"

namespace tb::desktop {

std::optional<SvgPicture> SvgPicture::read(std::string_view svg, std::string& why) {
    std::optional<svg::Picture> picture = svg::read(svg, why);
    if (!picture) return std::nullopt;
    return SvgPicture(std::move(*picture));
}

PixelSize SvgPicture::fit(int width, int height) const {
    const svg::Fit f = svg::fit(m_picture, width, height);
    return {f.width, f.height};
}

bool SvgPicture::draw(PixelSize size, std::uint32_t* pixels, int pitch, std::string& why) const {
    const svg::Fit f = svg::fit(m_picture, size.width, size.height);
    if (!svg::draw(m_picture, f.scale, {pixels, size.width, size.height, pitch / 4})) {
        why = "it has too much in it to be drawn";
        return false;
    }
    return true;
}

SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why) {
    if (width <= 0 || height <= 0) {
        why = "no size to draw it at";
        return nullptr;
    }
    const std::optional<SvgPicture> picture = SvgPicture::read(svg, why);
    if (!picture) return nullptr;
    const PixelSize size = picture->fit(width, height);
    // A new surface starts clear.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        why = SDL_GetError();
        return nullptr;
    }
    if (!picture->draw(size, static_cast<std::uint32_t*>(s->pixels), s->pitch, why)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace tb::desktop
