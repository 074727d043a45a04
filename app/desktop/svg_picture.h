// The game's one way of turning an SVG into pixels: the room's pictures (picture_cache.h) and
// the window's icon are rasterised here and nowhere else. For now it is SDL2_image's
// rasteriser, loaded when first wanted (image_library.h).
#pragma once

#include <string>
#include <string_view>

struct SDL_Surface;

namespace tb::desktop {

// Rasterises the SVG text to fit in width x height pixels (both above 0), keeping its shape: the
// picture's own size (its width and height, else its view box) is scaled by the smaller of
// width / its width and height / its height, so that one side comes out as asked and the other
// at most as asked (each side is rounded up: either may come out a pixel over). The result is a
// new 32-bit surface with alpha, what the picture leaves undrawn transparent; the caller frees
// it (SDL_FreeSurface). On failure it is null and `why` says why in a few words, for a log line:
// the text is no SVG that can be drawn, or nothing is there to rasterise it.
SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why);

}  // namespace tb::desktop
