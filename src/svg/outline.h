// A shape's outline made into polygons in pixels: its curves broken into lines fine enough for
// the size drawn, and a stroke turned into the polygons it covers (one for each segment, join,
// cap and dot, all turning the same way, so that together they fill what the stroke paints).
#pragma once

#include <cstddef>
#include <vector>

#include "svg/picture.h"

namespace tb::svg {

using Polygon = std::vector<Point>;  // closed: the last point joins the first

// Where polygons are drawn: the canvas in pixels. What lies wholly outside it is kept only as
// coarsely as still fills the canvas right.
struct Area {
    double width = 0, height = 0;
    double margin = 0;  // how far outside still shows (half a stroke's width)
};

// How far a line may stray from its curve, in pixels.
inline constexpr double kTolerance = 0.1;

// The points, in pixels, of each subpath of an outline under `m`; false (and nothing more added)
// once `budget` points would be passed, so that no file can ask for unbounded memory.
bool flatten(const std::vector<SubPath>& outline, const Matrix& m, Area area,
             std::vector<Polygon>& out, std::size_t& budget, std::vector<bool>* closed = nullptr);

struct StrokeLook {
    double half_width = 0.5;  // in pixels
    Join join = Join::Miter;
    Cap cap = Cap::Butt;
    double miter_limit = 4;
    std::vector<double> dashes;  // in pixels
    double dash_offset = 0;
};

// The polygons a stroke along these lines covers (`closed` says which lines close).
bool stroke(const std::vector<Polygon>& lines, const std::vector<bool>& closed,
            const StrokeLook& look, std::vector<Polygon>& out, std::size_t& budget);

}  // namespace tb::svg
