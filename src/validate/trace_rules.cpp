#include "validate/trace_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "host/safe_file.h"
#include "svg/draw.h"
#include "svg/read.h"
#include "trace/trace_glyph.h"
#include "validate/content_rules.h"
#include "validate/content_rules_seen.h"

namespace tb::validate {
namespace {

std::string point_text(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", x, y);
    return text;
}

// The glyph's ink where the room shows it: a mask over the sprite's box, a cell `kInkGrid` room
// pixels a side, with each row's count of ink cells before every place in it (for counting a
// stretch of the row).
struct Ink {
    int left = 0, top = 0, width = 0, height = 0;  // width and height in cells
    std::vector<std::uint8_t> on;
    std::vector<std::uint32_t> before;  // (width + 1) a row: ink pixels left of each place
    std::size_t inked = 0;
    bool at(double x, double y) const {
        const int px = static_cast<int>(std::floor((x - left) / kInkGrid));
        const int py = static_cast<int>(std::floor((y - top) / kInkGrid));
        if (px < 0 || py < 0 || px >= width || py >= height) return false;
        return on[static_cast<std::size_t>(py) * width + px] != 0;
    }
    // The room y of the middle of the cells of row `row`.
    double row_y(int row) const { return top + (row + 0.5) * kInkGrid; }
    // Ink cells of row `row` whose middles lie from x = lo to x = hi (room pixels).
    std::size_t count(int row, double lo, double hi) const {
        const int first = std::max(0, static_cast<int>(std::ceil((lo - left) / kInkGrid - 0.5)));
        const int last =
            std::min(width - 1, static_cast<int>(std::floor((hi - left) / kInkGrid - 0.5)));
        if (first > last) return 0;
        const std::uint32_t* b = &before[static_cast<std::size_t>(row) * (width + 1)];
        return b[last + 1] - b[first];
    }
};

std::optional<Ink> ink_of(const Sprite& sprite, const Placement& p, const std::string& dir,
                          std::string& why) {
    if (sprite.pictures.empty()) {
        why = "has no picture";
        return std::nullopt;
    }
    const std::string file = (std::filesystem::path(dir) / sprite.pictures.front()).string();
    const host::FileBytes bytes = host::read_regular_file(file, host::kMaxPictureBytes);
    if (!bytes.ok()) {
        why = bytes.problem;
        return std::nullopt;
    }
    const auto picture = svg::read(bytes.bytes, why);
    if (!picture) return std::nullopt;
    const int w = static_cast<int>(std::lround(sprite.width * std::abs(p.xscale)));
    const int h = static_cast<int>(std::lround(sprite.height * std::abs(p.yscale)));
    // Drawn as the room shows it, then a cell for each `kInkGrid` x `kInkGrid` room pixels.
    svg::Fit fit = svg::fit(*picture, w, h);
    fit.scale /= kInkGrid;
    fit.width = std::max(1, static_cast<int>(std::ceil(fit.width / kInkGrid)));
    fit.height = std::max(1, static_cast<int>(std::ceil(fit.height / kInkGrid)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(fit.width) * fit.height, 0);
    if (!svg::draw(*picture, fit.scale, {pixels.data(), fit.width, fit.height, fit.width})) {
        why = "could not be drawn";
        return std::nullopt;
    }
    Ink ink;
    ink.left = static_cast<int>(std::lround(p.x - sprite.origin_x * std::abs(p.xscale)));
    ink.top = static_cast<int>(std::lround(p.y - sprite.origin_y * std::abs(p.yscale)));
    ink.width = fit.width;
    ink.height = fit.height;
    ink.on.resize(pixels.size());
    ink.before.resize(static_cast<std::size_t>(fit.width + 1) * fit.height);
    for (int y = 0; y < fit.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * fit.width;
        std::uint32_t* b = &ink.before[static_cast<std::size_t>(y) * (fit.width + 1)];
        b[0] = 0;
        for (int x = 0; x < fit.width; ++x) {
            const bool on = (pixels[row + x] >> 24) >= 128;
            ink.on[row + x] = on ? 1 : 0;
            b[x + 1] = b[x] + (on ? 1 : 0);
        }
        ink.inked += b[fit.width];
    }
    return ink;
}

// Where the horizontal line y = `y` crosses the ground within `reach` of the segment from a to
// b (a capsule, which is convex, so the crossing is one stretch): false when it misses it.
bool capsule_row(TracePoint a, TracePoint b, double reach, double y, double& lo, double& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    // The discs round both ends.
    for (const TracePoint& c : {a, b}) {
        const double dy = y - c.y;
        if (std::abs(dy) > reach) continue;
        const double half = std::sqrt(reach * reach - dy * dy);
        lo = std::min(lo, c.x - half);
        hi = std::max(hi, c.x + half);
    }
    // The band between them: points whose projection falls on the segment and that stand
    // within `reach` of its line.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
        double from = -INFINITY, to = INFINITY;
        // The projection: 0 <= (x - a.x) dx + (y - a.y) dy <= len2.
        const double fixed = (y - a.y) * dy;
        if (dx != 0) {
            double u = (0 - fixed) / dx + a.x, v = (len2 - fixed) / dx + a.x;
            if (u > v) std::swap(u, v);
            from = std::max(from, u);
            to = std::min(to, v);
        } else if (fixed < 0 || fixed > len2) {
            from = INFINITY;
        }
        // The side: |(x - a.x) dy - (y - a.y) dx| <= reach * |ab|.
        const double side = reach * std::sqrt(len2), cross = (y - a.y) * dx;
        if (dy != 0) {
            double u = (cross - side) / dy + a.x, v = (cross + side) / dy + a.x;
            if (u > v) std::swap(u, v);
            from = std::max(from, u);
            to = std::min(to, v);
        } else if (std::abs(cross) > side) {
            from = INFINITY;
        }
        if (from <= to) {
            lo = std::min(lo, from);
            hi = std::max(hi, to);
        }
    }
    return lo <= hi;
}

// The glyph's ink pixels whose centres stand within `reach` of a stroke's path: each row's
// stretches within reach of each segment, joined, and the ink of the joined stretches counted.
std::size_t ink_within(const Ink& ink, const std::vector<TraceStroke>& strokes, double reach) {
    struct Stretch {
        int row;
        double lo, hi;
    };
    std::vector<Stretch> stretches;
    for (const TraceStroke& stroke : strokes) {
        if (stroke.empty()) continue;
        // Each segment from a point to the next; a stroke of one point is the disc around it.
        for (std::size_t i = 0; i + 1 < std::max<std::size_t>(stroke.size(), 2); ++i) {
            const TracePoint a = stroke[i], b = stroke[std::min(i + 1, stroke.size() - 1)];
            const double top = std::min(a.y, b.y) - reach, bottom = std::max(a.y, b.y) + reach;
            const int first =
                std::max(0, static_cast<int>(std::ceil((top - ink.top) / kInkGrid - 0.5)));
            const int last = std::min(
                ink.height - 1, static_cast<int>(std::floor((bottom - ink.top) / kInkGrid - 0.5)));
            for (int row = first; row <= last; ++row) {
                double lo = 0, hi = 0;
                if (capsule_row(a, b, reach, ink.row_y(row), lo, hi))
                    stretches.push_back({row, lo, hi});
            }
        }
    }
    // Each row's stretches together (a count of them a row, then each in its place), then in
    // order of where they begin.
    std::vector<std::size_t> first(static_cast<std::size_t>(ink.height) + 1, 0);
    for (const Stretch& s : stretches) ++first[static_cast<std::size_t>(s.row) + 1];
    for (std::size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<std::pair<double, double>> rows(stretches.size());
    {
        std::vector<std::size_t> next(first.begin(), first.end() - 1);
        for (const Stretch& s : stretches)
            rows[next[static_cast<std::size_t>(s.row)]++] = {s.lo, s.hi};
    }
    std::size_t reached = 0;
    for (int row = 0; row < ink.height; ++row) {
        const auto begin =
            rows.begin() + static_cast<std::ptrdiff_t>(first[static_cast<std::size_t>(row)]);
        const auto end =
            rows.begin() + static_cast<std::ptrdiff_t>(first[static_cast<std::size_t>(row) + 1]);
        if (begin == end) continue;
        std::sort(begin, end);
        // Joined where they overlap, and the ink of each joined stretch counted.
        double lo = begin->first, hi = begin->second;
        for (auto i = begin + 1; i < end; ++i) {
            if (i->first > hi) {
                reached += ink.count(row, lo, hi);
                lo = i->first;
            }
            hi = std::max(hi, i->second);
        }
        reached += ink.count(row, lo, hi);
    }
    return reached;
}

// The first point of the stroke outside the ink, walking it a room pixel at a time from its
// start, its end included; none when it keeps inside.
std::optional<TracePoint> first_outside(const Ink& ink, const TraceStroke& stroke) {
    if (stroke.empty()) return std::nullopt;
    if (!ink.at(stroke.front().x, stroke.front().y)) return stroke.front();
    double along = 1, start = 0;
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        const TracePoint a = stroke[i - 1], b = stroke[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double segment = std::hypot(dx, dy);
        for (; segment > 0 && along <= start + segment; along += 1) {
            const double t = (along - start) / segment;
            const TracePoint p{a.x + dx * t, a.y + dy * t};
            if (!ink.at(p.x, p.y)) return p;
        }
        start += segment;
    }
    if (!ink.at(stroke.back().x, stroke.back().y)) return stroke.back();
    return std::nullopt;
}

double gap_to_box(double x, double y, double left, double top, double right, double bottom) {
    const double dx = std::max({left - x, 0.0, x - right});
    const double dy = std::max({top - y, 0.0, y - bottom});
    return std::hypot(dx, dy);
}

}  // namespace

std::vector<std::string> check_trace_rules(const Registry& registry, const Content& content,
                                           const std::string& content_dir) {
    std::vector<std::string> problems;
    const auto dot_kind = registry.find_kind("obj_trace_start");
    double dot_radius = 0;
    if (dot_kind && *dot_kind < content.object_sprites.size())
        if (const SpriteId s = content.object_sprites[*dot_kind]; s != kNoSprite)
            dot_radius = content.sprites[s].width / 2;
    for (const Room& room : content.rooms) {
        if (room.tracer < 0) continue;
        const Placement& glyph = room.instances[static_cast<std::size_t>(room.tracer)];
        const std::string where = "room " + room.name + ": ";
        if (glyph.sprite == kNoSprite) {
            problems.push_back(where + "the tracing glyph has no sprite");
            continue;
        }
        std::string why;
        const auto ink = ink_of(content.sprites[glyph.sprite], glyph, content_dir, why);
        if (!ink) {
            problems.push_back(where + "the glyph's picture " + why);
            continue;
        }
        // Inside the outline, each point a room pixel along the stroke from the last.
        for (std::size_t s = 0; s < room.strokes.size(); ++s)
            if (const auto out = first_outside(*ink, room.strokes[s]))
                problems.push_back(where + "stroke " + std::to_string(s + 1) +
                                   " leaves the glyph's outline at " + point_text(out->x, out->y));
        // The ink within reach of a stroke.
        const std::size_t inked = ink->inked;
        const std::size_t reached = ink_within(*ink, room.strokes, trace::kFirstTolerance);
        const double share = inked ? static_cast<double>(reached) / static_cast<double>(inked) : 0;
        if (share < kStrokesCover) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "the strokes cover %.1f%% of the glyph's ink, not %.0f%%", 100 * share,
                          100 * kStrokesCover);
            problems.push_back(where + text);
        }
        // The start dots clear of the ways out.
        const std::vector<rules::Seen> seen = rules::seen_in(registry, content, room);
        for (std::size_t s = 0; s < room.strokes.size(); ++s) {
            if (room.strokes[s].empty()) continue;
            const TracePoint start = room.strokes[s].front();
            for (const rules::Seen& b : seen) {
                if (b.role != rules::Role::Button) continue;
                const double gap =
                    gap_to_box(start.x, start.y, b.box.left, b.box.top, b.box.right, b.box.bottom) -
                    dot_radius;
                if (gap < kClearOfButtons)
                    problems.push_back(where + "the start dot of stroke " + std::to_string(s + 1) +
                                       " stands " + std::to_string(static_cast<int>(gap)) +
                                       " px from " + b.kind->name + ", not " +
                                       std::to_string(static_cast<int>(kClearOfButtons)));
            }
        }
    }
    return problems;
}

}  // namespace tb::validate
