// A large picture rasterised in bands side by side is the picture rasterised in one piece.
#include "svg_bands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tb::desktop {
namespace {

// A sky of a gradient, a sun, a cloud of curves under a transform, a hill and a line crossing
// the bands: edges slanting through every seam, soft and hard. The edges are curves, as the
// game's pictures draw them: along one long straight edge the rasteriser's fixed-point steps
// drift by up to a pixel from its top, so a band, which starts it afresh, is a little truer.
std::string drawing(const std::string& root) {
    return root + R"svg(
  <defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0" stop-color="#bfe6ff"/><stop offset="1" stop-color="#203a8f"/>
  </linearGradient></defs>
  <rect x="0" y="0" width="1280" height="800" fill="url(#sky)"/>
  <circle cx="1100" cy="130" r="120" fill="#fff6c2" fill-opacity="0.7"/>
  <g transform="translate(220 150) scale(1.1)" fill="#ffffff" fill-opacity="0.9">
    <path d="M -90 30 Q -120 30 -120 6 Q -120 -20 -88 -20 Q -80 -56 -40 -54 Q -18 -86 24 -72 Q 54 -92 78 -60 Q 120 -62 118 -22 Q 140 -10 132 14 Q 126 30 100 30 Z"/>
  </g>
  <path d="M 0 160 Q 260 440 560 340 Q 820 620 1280 700 L 1280 800 L 0 800 Z" fill="#3a8f20"/>
  <path d="M 30 20 Q 400 900 700 300 Q 900 -100 1250 780" stroke="#e84a4a" stroke-width="3" fill="none"/>
</svg>)svg";
}

SDL_Surface* in_one_piece(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

TEST(SvgBands, AreThePictureInOnePiece) {
    struct Case {
        const char* root;
        int width, height, bands;
    };
    for (
        const Case& c : std::vector<Case>{
            {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 800">)",
             1088, 680, 8},
            // The window's shape is not the drawing's: it fits the narrower side.
            {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 800">)",
             1000, 900, 3},
            // A viewBox of another origin and scale than the width and height.
            {R"(<svg xmlns="http://www.w3.org/2000/svg" width="640.5" height="400.3125" viewBox="-20 10 1280 800.0">)",
             777, 555, 5},
            // More bands than rows fit: one row a band.
            {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 800">)",
             16, 10, 40},
        }) {
        SCOPED_TRACE(std::string(c.root) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const std::string svg = drawing(c.root);
        SDL_Surface* whole = in_one_piece(svg, c.width, c.height);
        SDL_Surface* bands = rasterise_in_bands(svg, c.width, c.height, c.bands);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(bands, nullptr);
        EXPECT_EQ(bands->w, whole->w);
        EXPECT_EQ(bands->h, whole->h);
        EXPECT_EQ(bands->format->format, whole->format->format);
        // Each band works out its coverage on the same rows. Where a slanting edge crosses a
        // pixel, its coverage may move a little (less than an eighth of a pixel) with the
        // rasteriser's steps; a row lost, doubled or shifted at a seam moves it by half a pixel
        // or more.
        int worst = 0;
        for (int y = 0; y < std::min(whole->h, bands->h); ++y)
            for (int x = 0; x < std::min(whole->w, bands->w) * 4; ++x) {
                const int a = static_cast<Uint8*>(whole->pixels)[y * whole->pitch + x];
                const int b = static_cast<Uint8*>(bands->pixels)[y * bands->pitch + x];
                worst = std::max(worst, std::abs(a - b));
            }
        EXPECT_LE(worst, 32);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(bands);
    }
}

TEST(SvgBands, OnlyAPlainlyMeasuredDrawingIsCut) {
    for (
        const char* root : {
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800">)",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 800">)",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="800" viewBox="0 0 1280 800">)",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 600">)",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 800" preserveAspectRatio="none">)",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 0 800">)",
        }) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(svg_frame(drawing(root)));
        EXPECT_EQ(rasterise_in_bands(drawing(root), 400, 250, 4), nullptr);
    }
    // The stroke-width of a line is not the drawing's width.
    const auto frame = svg_frame(
        R"(<svg stroke-width="3" xmlns="http://www.w3.org/2000/svg" width="640" height="400" viewBox="0 0 1280 800"></svg>)");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->view_w, 1280);
}

}  // namespace
}  // namespace tb::desktop
