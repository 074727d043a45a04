// Drawing a picture read from an SVG (read.h) into pixels: each shape in order, its fill and
// then its stroke, with smooth edges. The pixels are 32-bit 0xAARRGGBB, not premultiplied; a
// pixel nothing covers takes the colour of the covered pixels beside it (with no alpha), so
// that a picture scaled with smoothing keeps no dark fringe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "svg/picture.h"

namespace tb::svg {

// The size a picture is drawn at to fit in width x height keeping its shape (at least 1x1).
struct Fit {
    int width = 1, height = 1;
    double scale = 1;
};
Fit fit(const Picture& picture, int width, int height);

struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // pixels from one row to the next
};

// The most points one picture may be broken into, and the most work its drawing may take (edges
// looked at and crossings sorted, row by row, and pixels covered) for each pixel of the canvas
// and beyond them: bounds that no picture of the game comes near (it needs at most a quarter
// of them) and that keep any file from taking unbounded memory or time. A picture needing more
// is not drawn.
inline constexpr std::size_t kMaxPoints = 4'000'000;
inline constexpr std::size_t kWorkPerPixel = 32;
inline constexpr std::size_t kWorkBeyond = 8'000'000;

// What a drawing did, for the tests and the bench: a gradient's stops are read into a table of
// its colours once, however many shapes it paints.
struct DrawWork {
    std::size_t gradient_tables = 0;  // tables made
    std::size_t stops_read = 0;       // stops looked at while making them
};

// Draws the picture at `scale` onto a canvas that starts clear (every pixel 0). False if the
// picture needed more than those bounds (the canvas is then left as far as it was drawn).
bool draw(const Picture& picture, double scale, Canvas canvas, DrawWork* work = nullptr);

}  // namespace tb::svg
