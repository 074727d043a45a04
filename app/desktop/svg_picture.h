// The game's one way of turning an SVG into pixels: the room's pictures (picture_cache.h) and
// the window's icon are rasterised here and nowhere else, by the game's own SVG drawing
// (src/frontend/svg), so that no image library is loaded to show the game's pictures.
#pragma once

#include <string>
#include <string_view>

struct SDL_Surface;

namespace tb::desktop {

// Rasterises the SVG text to fit in width x height pixels (both above 0), keeping its shape: the
// picture's own size (its width and height, else its view box) is scaled by the smaller of
// width / its width and height / its height, so that one side comes out as asked and the other
// at most as asked. The result is a
// new 32-bit surface with alpha, what the picture leaves undrawn transparent; the caller frees
// it (SDL_FreeSurface). On failure it is null and `why` says why in a few words, for a log line:
// the text is no SVG that can be drawn, or it would take too much to draw.
SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why);

}  // namespace tb::desktop
