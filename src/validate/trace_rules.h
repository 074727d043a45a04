// The rules of the tracing rooms' strokes, measured on the glyph's own picture drawn where the
// room shows it, on a grid of cells `kInkGrid` room pixels a side (a cell is ink when the
// picture drawn at that grid covers at least half of it):
//   - every stroke lies inside the glyph's outline: each point of it, a room pixel apart, in
//     an ink cell;
//   - together the strokes cover at least `kStrokesCover` of the glyph's ink: an ink cell is
//     covered when its middle stands within the first tolerance of the trace (trace_glyph.h)
//     of a stroke's path;
//   - every start dot stands at least `kClearOfButtons` room pixels from the navigation
//     buttons of its room, measured from the dot's edge.
#pragma once

#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate {

inline constexpr double kStrokesCover = 0.9;
inline constexpr double kInkGrid = 2;

// Every problem, one line each, naming the room and the stroke.
std::vector<std::string> check_trace_rules(const Registry& registry, const Content& content,
                                           const std::string& content_dir);

}  // namespace tb::validate
