#include "trace/path.h"

#include <algorithm>
#include <cmath>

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
