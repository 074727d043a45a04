// A large SVG rasterised in horizontal bands side by side, one band a core: the picture is the
// same as rasterised in one piece (each band is the whole drawing seen through a window of its
// rows), and it comes in a fraction of the time. A full-window background is most of what the
// first frame waits for.
//
// Only an SVG whose root gives its width, height and viewBox as plain numbers, in the same
// proportions, is cut into bands; any other is rasterised in one piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace tb::desktop {

// What the root element says of the drawing's size, and where it says it.
struct SvgFrame {
    float width = 0, height = 0;                            // its width and height attributes
    double view_x = 0, view_y = 0, view_w = 0, view_h = 0;  // its viewBox
    // Where the values of width, height and viewBox are in the text (offset, length).
    std::size_t width_at = 0, width_len = 0, height_at = 0, height_len = 0, box_at = 0, box_len = 0;
};
std::optional<SvgFrame> svg_frame(std::string_view svg);

// The size SDL_image gives a raster of the drawing asked at width x height: the drawing's own
// shape at the scale that fits both.
struct RasterSize {
    int width = 0, height = 0;
    float scale = 0;
};
RasterSize svg_raster_size(const SvgFrame& frame, int width, int height);

// The same drawing with its root's width, height and viewBox changed (the rest as it was) to
// show only rows [row, row + rows) of a raster of
// the given size.
std::string svg_band(std::string_view svg, const SvgFrame& frame, const RasterSize& size, int row,
                     int rows);

// The drawing rasterised as IMG_LoadSizedSVG_RW(width, height) would, in up to `bands` bands
// rasterised side by side; null when it cannot be cut into bands or a band does not rasterise.
SDL_Surface* rasterise_in_bands(const std::string& svg, int width, int height, int bands);

}  // namespace tb::desktop
