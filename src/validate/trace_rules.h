// The rules of the tracing rooms' strokes, measured on the track's own picture drawn where the
// room shows it:
//   - every stroke lies inside the glyph's outline (each point of it, every 2 room pixels);
//   - together the strokes cover at least `kStrokesCover` of the glyph's ink: an ink pixel is
//     covered when a stroke passes within the first tolerance of the trace (trace_glyph.h);
//   - every start dot stands at least `kClearOfButtons` room pixels from the navigation
//     buttons of its room, measured from the dot's edge.
#pragma once

#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate {

inline constexpr double kStrokesCover = 0.9;

// Every problem, one line each, naming the room and the stroke.
std::vector<std::string> check_trace_rules(const Registry& registry, const Content& content,
                                           const std::string& content_dir);

}  // namespace tb::validate
