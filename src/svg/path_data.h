// Outlines from their SVG forms: a path's data (every command, absolute and relative; arcs and
// quadratic curves become cubic curves), a rectangle with rounded corners, an ellipse.
#pragma once

#include <string_view>
#include <vector>

#include "svg/picture.h"

namespace tb::svg {

// The next number of a list (separated by spaces or commas, or by nothing where the next sign
// or point shows where it begins: "1-2.5.5" is 1, -2.5 and .5). False, with `text` as it was,
// when no number comes next; a number out of range or not finite counts as none.
bool next_number(std::string_view& text, double& out);

// A path's data: its subpaths, each as far as it was read; data that stops making sense ends it.
std::vector<SubPath> path_data(std::string_view d);

SubPath rounded_rect(double x, double y, double w, double h, double rx, double ry);
SubPath ellipse(double cx, double cy, double rx, double ry);

}  // namespace tb::svg
