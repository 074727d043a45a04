// A picture read from an SVG file, ready to be drawn at any size: its shapes in order, each with
// its outline (lines and cubic curves, in the picture's own units), its transform and its paint.
// The game's pictures use a small part of SVG (paths, circles, ellipses, rectangles, lines and
// polygons in groups, with fills, strokes, opacities, transforms, a linear gradient and a
// dash); `read.h` reads that part, `draw.h` draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb::svg {

struct Point {
    double x = 0, y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This matrix applied after `inner`.
    Matrix after(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
                a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
};

// One run of an outline from a move to the next: lines and cubic curves.
struct SubPath {
    enum class Kind : std::uint8_t { Line, Cubic };
    Point start;
    std::vector<Kind> kinds;
    // A line's end, or a cubic's two control points and its end.
    std::vector<Point> points;
    bool closed = false;
};

struct GradientStop {
    double offset = 0;
    std::uint32_t rgb = 0;
    double opacity = 1;
};

// A linear gradient along its line, or a radial one out from its centre to its radius (a focal
// point is not drawn); in the shape's bounding box (0 to 1) unless in user space.
struct Gradient {
    std::string id;
    bool radial = false;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    double cx = 0.5, cy = 0.5, r = 0.5;
    bool user_space = false;
    std::vector<GradientStop> stops;
};

struct Paint {
    enum class Kind : std::uint8_t { None, Colour, Gradient };
    Kind kind = Kind::None;
    std::uint32_t rgb = 0;  // 0xRRGGBB
    int gradient = -1;      // into Picture::gradients
};

enum class Join : std::uint8_t { Miter, Round, Bevel };
enum class Cap : std::uint8_t { Butt, Round, Square };

struct Style {
    Paint fill{Paint::Kind::Colour, 0, -1};
    Paint stroke;
    double fill_opacity = 1, stroke_opacity = 1, opacity = 1;
    double stroke_width = 1, miter_limit = 4;
    Join join = Join::Miter;
    Cap cap = Cap::Butt;
    bool even_odd = false;
    std::vector<double> dashes;  // empty: a solid line
    double dash_offset = 0;
};

struct Shape {
    Style style;
    Matrix transform;  // from the shape's units to the picture's
    std::vector<SubPath> outline;
};

struct Picture {
    double width = 0, height = 0;  // in pixels at scale 1
    std::vector<Shape> shapes;
    std::vector<Gradient> gradients;
};

}  // namespace tb::svg
