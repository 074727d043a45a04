// The game's one way of turning an SVG into pixels: the room's pictures (picture_cache.h) and
// the window's icon are drawn here and nowhere else, by the game's own SVG drawing
// (src/svg), so that no image library is loaded to show the game's pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "svg/picture.h"

struct SDL_Surface;

namespace tb::desktop {

struct PixelSize {
    int width = 0, height = 0;
};

// An SVG read and ready to be drawn at any size.
class SvgPicture {
  public:
    // Null, with `why` in a few words for a log line, when the text is no SVG that can be drawn.
    static std::optional<SvgPicture> read(std::string_view svg, std::string& why);

    // Its width over its height.
    double aspect() const { return m_picture.width / m_picture.height; }
    // The size it is drawn at to fit in width x height (both above 0) keeping its shape: scaled
    // by the smaller of width / its width and height / its height, so that one side comes out as
    // asked and the other at most as asked.
    PixelSize fit(int width, int height) const;
    // Draws it at a size `fit` gave into 32-bit pixels (0xAARRGGBB, not premultiplied) that
    // start clear, `pitch` bytes from one row to the next; false, with `why`, if it has too much
    // in it to be drawn.
    bool draw(PixelSize size, std::uint32_t* pixels, int pitch, std::string& why) const;

  private:
    explicit SvgPicture(svg::Picture p) : m_picture(std::move(p)) {}
    svg::Picture m_picture;
};

// The SVG text fitted in width x height as above, as a new 32-bit surface with alpha that the
// caller frees (SDL_FreeSurface); null, with `why`, when it cannot be drawn.
SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why);

}  // namespace tb::desktop
