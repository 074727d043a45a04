#include "validate/trace_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host/safe_file.h"
#include "svg/draw.h"
#include "svg/read.h"
#include "trace/path.h"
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

// The glyph's ink where the room shows it: a mask over the sprite's box in room pixels.
struct Ink {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<bool> on;
    bool at(double x, double y) const {
        const int px = static_cast<int>(std::floor(x)) - left;
        const int py = static_cast<int>(std::floor(y)) - top;
        if (px < 0 || py < 0 || px >= width || py >= height) return false;
        return on[static_cast<std::size_t>(py * width + px)];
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
    const svg::Fit fit = svg::fit(*picture, w, h);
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
    for (std::size_t i = 0; i < pixels.size(); ++i) ink.on[i] = (pixels[i] >> 24) >= 128;
    return ink;
}

constexpr double kFar = 1e20;

// The squared distance transform of one line, in place (Felzenszwalb and Huttenlocher): each
// value becomes the least of value[q] + (p - q)^2 over every q.
void squared_line(std::vector<double>& f, std::size_t start, std::size_t stride, int n,
                  std::vector<double>& d, std::vector<int>& v, std::vector<double>& z) {
    auto at = [&](int q) -> double& { return f[start + static_cast<std::size_t>(q) * stride]; };
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        double s = 0;
        while (true) {
            const int r = v[static_cast<std::size_t>(k)];
            s = ((at(q) + q * q) - (at(r) + r * r)) / (2.0 * (q - r));
            if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<std::size_t>(k)]) {
            // The first parabola is overtaken everywhere: it is replaced.
            v[0] = q;
            z[0] = -kFar;
            z[1] = kFar;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        z[static_cast<std::size_t>(k) + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k) + 1] < q) ++k;
        const int r = v[static_cast<std::size_t>(k)];
        d[static_cast<std::size_t>(q)] = (q - r) * (q - r) + at(r);
    }
    for (int q = 0; q < n; ++q) at(q) = d[static_cast<std::size_t>(q)];
}

void squared_distances(std::vector<double>& f, int width, int height) {
    const int most = std::max(width, height);
    std::vector<double> d(static_cast<std::size_t>(most)), z(static_cast<std::size_t>(most) + 1);
    std::vector<int> v(static_cast<std::size_t>(most));
    for (int x = 0; x < width; ++x)
        squared_line(f, static_cast<std::size_t>(x), static_cast<std::size_t>(width), height, d, v,
                     z);
    for (int y = 0; y < height; ++y)
        squared_line(f, static_cast<std::size_t>(y) * width, 1, width, d, v, z);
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
        // Inside the outline; and the ink within reach of a stroke, found by the squared
        // distance of every pixel to the nearest pixel a stroke passes through.
        std::vector<double> far(ink->on.size(), kFar);
        for (std::size_t s = 0; s < room.strokes.size(); ++s) {
            const trace::Path path = room.strokes[s];
            const double length = trace::path_length(path);
            bool outside = false;
            for (double along = 0; along <= length + 1; along += 1) {
                const TracePoint p = trace::point_at(path, std::min(along, length));
                if (!outside && !ink->at(p.x, p.y)) {
                    problems.push_back(where + "stroke " + std::to_string(s + 1) +
                                       " leaves the glyph's outline at " + point_text(p.x, p.y));
                    outside = true;
                }
                const int x = static_cast<int>(std::floor(p.x)) - ink->left;
                const int y = static_cast<int>(std::floor(p.y)) - ink->top;
                if (x >= 0 && y >= 0 && x < ink->width && y < ink->height)
                    far[static_cast<std::size_t>(y * ink->width + x)] = 0;
            }
        }
        squared_distances(far, ink->width, ink->height);
        const double reach = trace::kFirstTolerance * trace::kFirstTolerance;
        std::vector<bool> covered(far.size());
        for (std::size_t i = 0; i < far.size(); ++i) covered[i] = far[i] <= reach;
        std::size_t inked = 0, reached = 0;
        for (std::size_t i = 0; i < ink->on.size(); ++i) {
            inked += ink->on[i] ? 1 : 0;
            reached += ink->on[i] && covered[i] ? 1 : 0;
        }
        const double share = inked ? static_cast<double>(reached) / static_cast<double>(inked) : 0;
        if (share < kStrokesCover) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "the strokes cover %.1f%% of the glyph's ink, not %.0f%%", 100 * share,
                          100 * kStrokesCover);
            problems.push_back(where + text);
        }
        // The start dots clear of the ways out.
        for (std::size_t s = 0; s < room.strokes.size(); ++s) {
            const TracePoint start = room.strokes[s].front();
            for (const rules::Seen& b : rules::seen_in(registry, content, room)) {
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
