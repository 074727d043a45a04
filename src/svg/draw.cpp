#include "svg/draw.h"

#include <algorithm>
#include <cmath>

#include "svg/outline.h"
#include "svg/raster.h"

namespace tb::svg {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgb_of(std::uint32_t v) {
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

int div255(int v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// One pixel painted over another, both premultiplied: colour `c` at alpha `a` (0 to 255).
std::uint32_t over(std::uint32_t dst, Rgb c, int a) {
    if (a >= 255) return 0xff000000u | static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
    const int inv = 255 - a;
    auto ch = [&](int shift, int src) {
        const int d = static_cast<int>((dst >> shift) & 0xff);
        return std::min(255, div255(src * a) + div255(d * inv));
    };
    const int oa = std::min(255, a + div255(static_cast<int>(dst >> 24) * inv));
    return static_cast<std::uint32_t>(oa) << 24 | static_cast<std::uint32_t>(ch(16, c.r)) << 16 |
           static_cast<std::uint32_t>(ch(8, c.g)) << 8 | static_cast<std::uint32_t>(ch(0, c.b));
}

// A gradient's colours and opacities at kSteps + 1 points evenly along its line (padded past
// its ends), made in one walk over its stops: as t goes up, the stop it lies before only moves
// on.
constexpr int kSteps = 256;
using GradientTable = std::vector<std::pair<Rgb, float>>;

GradientTable gradient_table(const Gradient& g, DrawWork& work) {
    const auto& stops = g.stops;
    GradientTable table(kSteps + 1);
    std::size_t i = 1;
    for (int step = 0; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        auto& [c, opacity] = table[static_cast<std::size_t>(step)];
        if (t <= stops.front().offset) {
            c = rgb_of(stops.front().rgb);
            opacity = static_cast<float>(stops.front().opacity);
            continue;
        }
        while (i < stops.size() && t > stops[i].offset) {
            ++i;
            ++work.stops_read;
        }
        if (i == stops.size()) {
            c = rgb_of(stops.back().rgb);
            opacity = static_cast<float>(stops.back().opacity);
            continue;
        }
        const GradientStop &a = stops[i - 1], &b = stops[i];
        const double span = b.offset - a.offset;
        const double k = span > 0 ? (t - a.offset) / span : 1;
        const Rgb ca = rgb_of(a.rgb), cb = rgb_of(b.rgb);
        c = {static_cast<int>(std::lround(ca.r + (cb.r - ca.r) * k)),
             static_cast<int>(std::lround(ca.g + (cb.g - ca.g) * k)),
             static_cast<int>(std::lround(ca.b + (cb.b - ca.b) * k))};
        opacity = static_cast<float>(a.opacity + (b.opacity - a.opacity) * k);
    }
    ++work.gradient_tables;
    return table;
}

// The outline's extent in its own units (from its points and control points).
void extent(const Shape& s, Point& lo, Point& hi) {
    lo = {1e300, 1e300};
    hi = {-1e300, -1e300};
    auto take = [&](Point p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const SubPath& sp : s.outline) {
        take(sp.start);
        for (const Point& p : sp.points) take(p);
    }
}

class Painter {
  public:
    Painter(const Picture& picture, Canvas canvas, DrawWork& work)
        : m_picture(picture),
          m_canvas(canvas),
          m_coverage(canvas.width, canvas.height),
          m_tables(picture.gradients.size()),
          m_drawn(work) {}

    bool shape(const Shape& s, double scale);

  private:
    bool paint(const std::vector<Polygon>& polygons, bool even_odd, const Paint& paint,
               double opacity, const Shape& s, const Matrix& m);

    // Gradient `i`'s table, made the first time it paints.
    const GradientTable& table(std::size_t i);

    const Picture& m_picture;
    Canvas m_canvas;
    Coverage m_coverage;
    std::vector<GradientTable> m_tables;
    DrawWork& m_drawn;
    std::size_t m_budget = kMaxPoints;
    std::size_t m_work = kWorkBeyond + kWorkPerPixel * static_cast<std::size_t>(m_canvas.width) *
                                           static_cast<std::size_t>(m_canvas.height);
};

const GradientTable& Painter::table(std::size_t i) {
    if (m_tables[i].empty()) m_tables[i] = gradient_table(m_picture.gradients[i], m_drawn);
    return m_tables[i];
}

bool Painter::paint(const std::vector<Polygon>& polygons, bool even_odd, const Paint& p,
                    double opacity, const Shape& s, const Matrix& m) {
    if (polygons.empty() || opacity <= 0) return true;
    const Gradient* g = p.kind == Paint::Kind::Gradient
                            ? &m_picture.gradients[static_cast<std::size_t>(p.gradient)]
                            : nullptr;
    // Where a pixel is along the gradient, 0 to 1, worked out in the gradient's own units (the
    // shape's bounding box, or the user's): each pixel taken back there through the map from
    // those units to pixels, then along its line, or out from its centre.
    Point origin, ex, ey;
    double det = 0;
    if (g) {
        Point lo{0, 0}, hi{1, 1};
        if (!g->user_space) extent(s, lo, hi);
        auto place = [&](double x, double y) {
            return m.apply({lo.x + x * (hi.x - lo.x), lo.y + y * (hi.y - lo.y)});
        };
        origin = place(0, 0);
        const Point px = place(1, 0), py = place(0, 1);
        ex = {px.x - origin.x, px.y - origin.y};
        ey = {py.x - origin.x, py.y - origin.y};
        det = ex.x * ey.y - ex.y * ey.x;
    }
    auto along = [&](double px, double py) {
        if (det == 0) return 1.0;
        const double dx = px - origin.x, dy = py - origin.y;
        const double u = (dx * ey.y - dy * ey.x) / det, v = (dy * ex.x - dx * ex.y) / det;
        if (g->radial) return g->r > 0 ? std::hypot(u - g->cx, v - g->cy) / g->r : 1.0;
        const double lx = g->x2 - g->x1, ly = g->y2 - g->y1;
        const double len2 = lx * lx + ly * ly;
        return len2 > 0 ? ((u - g->x1) * lx + (v - g->y1) * ly) / len2 : 1.0;
    };
    // A gradient is looked up in its table of colours along its line.
    const GradientTable* colours = g ? &table(static_cast<std::size_t>(p.gradient)) : nullptr;
    const Rgb flat = rgb_of(p.rgb);
    const auto alpha255 = static_cast<float>(255 * opacity);
    return m_coverage.fill(
        polygons, even_odd,
        [&](int y, int x0, int x1, const float* cover) {
            std::uint32_t* px = m_canvas.pixels + static_cast<std::ptrdiff_t>(y) * m_canvas.pitch;
            for (int x = x0; x < x1; ++x) {
                const float c = cover[x];
                if (c <= 0) continue;
                if (!g) {
                    px[x] = over(px[x], flat, static_cast<int>(c * alpha255 + 0.5f));
                    continue;
                }
                const double t = along(x + 0.5, y + 0.5);
                const auto& [colour, o] =
                    (*colours)[static_cast<std::size_t>(std::clamp(t, 0.0, 1.0) * kSteps + 0.5)];
                px[x] = over(px[x], colour, static_cast<int>(c * alpha255 * o + 0.5f));
            }
        },
        m_work);
}

bool Painter::shape(const Shape& s, double scale) {
    const Matrix m = Matrix{scale, 0, 0, scale, 0, 0}.after(s.transform);
    const Area area{static_cast<double>(m_canvas.width), static_cast<double>(m_canvas.height), 0};
    const Style& st = s.style;
    if (st.fill.kind != Paint::Kind::None) {
        std::vector<Polygon> polygons;
        if (!flatten(s.outline, m, area, polygons, m_budget)) return false;
        if (!paint(polygons, st.even_odd, st.fill, st.opacity * st.fill_opacity, s, m))
            return false;
    }
    if (st.stroke.kind != Paint::Kind::None && st.stroke_width > 0) {
        const double k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        StrokeLook look;
        look.half_width = st.stroke_width * k / 2;
        if (!(look.half_width > 0) || !std::isfinite(look.half_width)) return true;
        look.join = st.join;
        look.cap = st.cap;
        look.miter_limit = st.miter_limit;
        for (double d : st.dashes) look.dashes.push_back(d * k);
        look.dash_offset = st.dash_offset * k;
        std::vector<Polygon> lines, polygons;
        std::vector<bool> closed;
        Area wide = area;
        wide.margin = look.half_width * std::max(1.0, st.miter_limit);
        if (!flatten(s.outline, m, wide, lines, m_budget, &closed)) return false;
        if (!stroke(lines, closed, look, polygons, m_budget)) return false;
        if (!paint(polygons, false, st.stroke, st.opacity * st.stroke_opacity, s, m)) return false;
    }
    return true;
}

// Premultiplied to plain colours; a pixel left clear takes the mean colour of the covered
// pixels beside it.
void finish(Canvas c) {
    for (int y = 0; y < c.height; ++y) {
        std::uint32_t* row = c.pixels + static_cast<std::ptrdiff_t>(y) * c.pitch;
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t v = row[x];
            const std::uint32_t a = v >> 24;
            if (a == 0 || a == 255) continue;
            auto ch = [&](int shift) {
                return std::min<std::uint32_t>(255, (((v >> shift) & 0xff) * 255 + a / 2) / a);
            };
            row[x] = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
        }
    }
    for (int y = 0; y < c.height; ++y) {
        std::uint32_t* row = c.pixels + static_cast<std::ptrdiff_t>(y) * c.pitch;
        for (int x = 0; x < c.width; ++x) {
            if (row[x] >> 24) continue;
            int r = 0, g = 0, b = 0, n = 0;
            auto take = [&](int xx, int yy) {
                if (xx < 0 || yy < 0 || xx >= c.width || yy >= c.height) return;
                const std::uint32_t v = c.pixels[static_cast<std::ptrdiff_t>(yy) * c.pitch + xx];
                if ((v >> 24) == 0) return;
                r += static_cast<int>((v >> 16) & 0xff);
                g += static_cast<int>((v >> 8) & 0xff);
                b += static_cast<int>(v & 0xff);
                ++n;
            };
            take(x - 1, y);
            take(x + 1, y);
            take(x, y - 1);
            take(x, y + 1);
            if (n > 0)
                row[x] = static_cast<std::uint32_t>(r / n) << 16 |
                         static_cast<std::uint32_t>(g / n) << 8 | static_cast<std::uint32_t>(b / n);
        }
    }
}

}  // namespace

Fit fit(const Picture& picture, int width, int height) {
    Fit f;
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return f;
    f.scale = std::min(width / picture.width, height / picture.height);
    f.width = std::clamp(static_cast<int>(std::ceil(picture.width * f.scale - 1e-6)), 1, width);
    f.height = std::clamp(static_cast<int>(std::ceil(picture.height * f.scale - 1e-6)), 1, height);
    return f;
}

bool draw(const Picture& picture, double scale, Canvas canvas, DrawWork* work) {
    if (!canvas.pixels || canvas.width <= 0 || canvas.height <= 0) return false;
    DrawWork ignored;
    Painter painter(picture, canvas, work ? *work : ignored);
    bool whole = true;
    for (const Shape& s : picture.shapes)
        if (!painter.shape(s, scale)) {
            whole = false;
            break;
        }
    finish(canvas);
    return whole;
}

}  // namespace tb::svg
