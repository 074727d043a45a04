#include "trace/path.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tb::trace {

double path_length(Path path) {
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return length;
}

TracePoint point_at(Path path, double along) {
    if (path.empty()) return {};
    if (along <= 0) return path.front();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        const double segment = std::hypot(dx, dy);
        if (along <= segment && segment > 0) {
            const double t = along / segment;
            return {path[i - 1].x + dx * t, path[i - 1].y + dy * t};
        }
        along -= segment;
    }
    return path.back();
}

double heading_at(Path path, double along) {
    // The heading of the segment that holds `along`, or of the last one that goes somewhere.
    double heading = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        const double segment = std::hypot(dx, dy);
        if (segment <= 0) continue;
        heading = std::atan2(dy, dx);
        if (along < segment) break;
        along -= segment;
    }
    return heading;
}

namespace {

Nearest at_along(Path path, double x, double y, double along) {
    const TracePoint p = point_at(path, along);
    return {along, std::hypot(x - p.x, y - p.y)};
}

// Walks the path forward from `from` to at most `to`. Along one segment the distance from
// (x, y) falls to one least place and rises after it, so the walk goes a segment at a time:
// with `rise_first` it first climbs while the path goes further (through corners no further
// than `limit`), then it falls to where the path comes nearest. Without a fall, `from`.
Nearest walk_forward(Path path, double x, double y, double from, double to, bool rise_first,
                     double limit) {
    const Nearest none = at_along(path, x, y, from);
    bool rising = rise_first;
    double start = 0, at = from;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        const double segment = std::hypot(dx, dy);
        const double end = start + segment;
        if (segment <= 0 || end <= at + 1e-9) {
            start = end;
            continue;
        }
        const double low = std::max(at, start), high = std::min(to, end);
        const double t =
            ((x - path[i - 1].x) * dx + (y - path[i - 1].y) * dy) / (segment * segment);
        const double least = start + segment * std::clamp(t, 0.0, 1.0);
        if (least > low + 1e-9) {
            // Falling from `low`: past a rise, if there was one.
            rising = false;
            if (least < high) return at_along(path, x, y, least);
            at = high;
            if (high >= to) return at_along(path, x, y, high);
        } else {
            if (!rising) return at_along(path, x, y, low);
            at = high;
            if (high >= to || at_along(path, x, y, high).distance > limit) return none;
        }
        start = end;
    }
    return rising ? none : at_along(path, x, y, at);
}

}  // namespace

Nearest descend(Path path, double x, double y, double from, double low, double high) {
    const Nearest ahead = walk_forward(path, x, y, from, high, false, 0);
    if (ahead.along > from) return ahead;
    // Behind: the same walk on the path turned round.
    const std::vector<TracePoint> back(path.rbegin(), path.rend());
    const double length = path_length(path);
    const Nearest behind = walk_forward(back, x, y, length - from, length - low, false, 0);
    return {length - behind.along, behind.distance};
}

Nearest round_turn(Path path, double x, double y, double from, double high, double limit) {
    return walk_forward(path, x, y, from, high, true, limit);
}

Nearest nearest_between(Path path, double x, double y, double from, double to) {
    Nearest best{0, INFINITY};
    double start = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        const double segment = std::hypot(dx, dy);
        const double end = start + segment;
        if (segment > 0 && end >= from && start <= to) {
            // The segment's part inside the stretch, as fractions of it.
            const double low = std::max(0.0, (from - start) / segment);
            const double high = std::min(1.0, (to - start) / segment);
            double t = ((x - path[i - 1].x) * dx + (y - path[i - 1].y) * dy) / (segment * segment);
            t = std::clamp(t, low, high);
            const double px = path[i - 1].x + dx * t, py = path[i - 1].y + dy * t;
            const double distance = std::hypot(x - px, y - py);
            if (distance < best.distance) best = {start + segment * t, distance};
        }
        start = end;
    }
    if (!std::isfinite(best.distance) && !path.empty()) {
        const TracePoint p = point_at(path, std::clamp(from, 0.0, start));
        best = {std::clamp(from, 0.0, start), std::hypot(x - p.x, y - p.y)};
    }
    return best;
}

}  // namespace tb::trace
