// A stroke's path, measured along its length: the point at a distance along it, its heading
// there, and the place on a stretch of it nearest to a finger.
#pragma once

#include <span>

#include "runtime/content.h"

namespace tb::trace {

using Path = std::span<const TracePoint>;

// The length of the path from its first point to its last.
double path_length(Path path);
// The point `along` room pixels from the start (the start before it, the end after it).
TracePoint point_at(Path path, double along);
// The heading of the path at `along`, in radians, y downwards (0: to the right).
double heading_at(Path path, double along);

struct Nearest {
    double along = 0;     // where on the path
    double distance = 0;  // how far from it the point is
};
// The place nearest to (x, y) among those from `from` to `to` along the path.
Nearest nearest_between(Path path, double x, double y, double from, double to);
// The place nearest to (x, y) that the path comes to from `from` while it comes ever nearer:
// ahead if the path ahead comes nearer, else behind; never before `low` nor after `high`.
Nearest descend(Path path, double x, double y, double from, double low, double high);
// Where the path ahead of `from`, once it has gone a little further from (x, y) (round a turn,
// never further than `limit` from it), comes nearest again, no further than `high`; `from`
// itself where it never comes nearer again, or goes further than `limit` first.
Nearest round_turn(Path path, double x, double y, double from, double high, double limit);

}  // namespace tb::trace
