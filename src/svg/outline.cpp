#include "svg/outline.h"

#include <algorithm>
#include <cmath>

namespace tb::svg {
namespace {

constexpr int kMaxPiecesPerCurve = 128;

Point add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point mul(Point a, double k) {
    return {a.x * k, a.y * k};
}
double length(Point a) {
    return std::hypot(a.x, a.y);
}

bool outside(Area area, Point a, Point b, Point c, Point d) {
    const double m = area.margin + 1;
    const double minx = std::min({a.x, b.x, c.x, d.x}), maxx = std::max({a.x, b.x, c.x, d.x});
    const double miny = std::min({a.y, b.y, c.y, d.y}), maxy = std::max({a.y, b.y, c.y, d.y});
    return maxx < -m || maxy < -m || minx > area.width + m || miny > area.height + m;
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Makes the polygon turn the positive way (its signed area above zero).
void orient(Polygon& p) {
    double area = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    if (area < 0) std::reverse(p.begin(), p.end());
}

// Points on a circle about `c` from direction `from` turning by `turn` radians, ends included.
void arc(Polygon& out, Point c, double r, Point from, double turn) {
    const double step = r > kTolerance ? 2 * std::acos(std::max(-1.0, 1 - kTolerance / r)) : 1.0;
    const int pieces = static_cast<int>(std::clamp(std::ceil(std::fabs(turn) / step), 1.0, 64.0));
    const double a0 = std::atan2(from.y, from.x);
    for (int i = 0; i <= pieces; ++i) {
        const double a = a0 + turn * i / pieces;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

class Stroker {
  public:
    Stroker(const StrokeLook& look, std::vector<Polygon>& out, std::size_t& budget)
        : m_look(look), m_out(out), m_budget(budget) {}

    bool line(const Polygon& pts, bool closed);

  private:
    bool emit(Polygon p) {
        if (p.size() < 3) return true;
        if (p.size() > m_budget) return false;
        m_budget -= p.size();
        orient(p);
        m_out.push_back(std::move(p));
        return true;
    }
    bool segment(Point a, Point b);
    bool join(Point v, Point d0, Point d1);
    bool cap(Point end, Point outward);
    bool dot(Point c);

    const StrokeLook& m_look;
    std::vector<Polygon>& m_out;
    std::size_t& m_budget;
};

bool Stroker::segment(Point a, Point b) {
    const Point d = sub(b, a);
    const double len = length(d);
    if (len <= 0) return true;
    const Point n = mul({-d.y / len, d.x / len}, m_look.half_width);
    return emit({add(a, n), add(b, n), sub(b, n), sub(a, n)});
}

bool Stroker::join(Point v, Point d0, Point d1) {
    const double hw = m_look.half_width;
    const double cross = d0.x * d1.y - d0.y * d1.x;
    const double dot = d0.x * d1.x + d0.y * d1.y;
    if (std::fabs(cross) < 1e-12 && dot > 0) return true;  // straight on
    // The outer side's normals of the two segments.
    Point o0{-d0.y, d0.x}, o1{-d1.y, d1.x};
    if (cross > 0) {
        o0 = mul(o0, -1);
        o1 = mul(o1, -1);
    }
    const Point a = add(v, mul(o0, hw)), b = add(v, mul(o1, hw));
    if (m_look.join == Join::Round) {
        double turn = std::atan2(o0.x * o1.y - o0.y * o1.x, o0.x * o1.x + o0.y * o1.y);
        Polygon fan{v};
        arc(fan, v, hw, o0, turn);
        return emit(std::move(fan));
    }
    if (m_look.join == Join::Miter) {
        const Point m = add(o0, o1);
        const double ml = length(m);
        if (ml > 1e-12) {
            const Point mu = mul(m, 1 / ml);
            const double cos_half = mu.x * o0.x + mu.y * o0.y;
            if (cos_half > 1e-12 && 1 / cos_half <= m_look.miter_limit)
                return emit({v, a, add(v, mul(mu, hw / cos_half)), b});
        }
    }
    return emit({v, a, b});
}

bool Stroker::cap(Point end, Point outward) {
    const double hw = m_look.half_width;
    const Point n{-outward.y * hw, outward.x * hw};
    if (m_look.cap == Cap::Square) {
        const Point e = mul(outward, hw);
        return emit({add(end, n), add(add(end, n), e), add(sub(end, n), e), sub(end, n)});
    }
    if (m_look.cap == Cap::Round) {
        Polygon half;
        arc(half, end, hw, {n.x / hw, n.y / hw}, -3.14159265358979323846);
        return emit(std::move(half));
    }
    return true;
}

bool Stroker::dot(Point c) {
    const double hw = m_look.half_width;
    if (m_look.cap == Cap::Round) {
        Polygon circle;
        arc(circle, c, hw, {1, 0}, 2 * 3.14159265358979323846);
        circle.pop_back();
        return emit(std::move(circle));
    }
    if (m_look.cap == Cap::Square)
        return emit({{c.x - hw, c.y - hw},
                     {c.x + hw, c.y - hw},
                     {c.x + hw, c.y + hw},
                     {c.x - hw, c.y + hw}});
    return true;
}

bool Stroker::line(const Polygon& raw, bool closed) {
    Polygon pts;
    for (const Point& p : raw)
        if (pts.empty() || length(sub(p, pts.back())) > 1e-9) pts.push_back(p);
    if (closed && pts.size() > 1 && length(sub(pts.front(), pts.back())) <= 1e-9) pts.pop_back();
    if (pts.empty()) return true;
    if (pts.size() == 1) return dot(pts[0]);
    const std::size_t n = pts.size();
    auto dir = [&](std::size_t i, std::size_t j) {
        const Point d = sub(pts[j], pts[i]);
        return mul(d, 1 / length(d));
    };
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
        if (!segment(pts[i], pts[(i + 1) % n])) return false;
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        if (!join(pts[i], dir(prev, i), dir(i, next))) return false;
    }
    if (!closed) {
        if (!cap(pts[0], dir(1, 0))) return false;
        if (!cap(pts[n - 1], dir(n - 2, n - 1))) return false;
    }
    return true;
}

// The dashes of a line, each an open line of its own.
// At most `limit` dashes are made; false if there were more.
bool dash(const Polygon& pts, bool closed, const StrokeLook& look, std::vector<Polygon>& out,
          std::size_t limit) {
    double total = 0;
    for (double d : look.dashes) total += d;
    if (total <= 0 || pts.size() < 2) return true;
    std::size_t k = 0;
    double left = std::fmod(look.dash_offset, total);
    if (left < 0) left += total;
    while (left >= look.dashes[k]) {
        left -= look.dashes[k];
        k = (k + 1) % look.dashes.size();
    }
    left = look.dashes[k] - left;
    bool on = k % 2 == 0;
    Polygon piece;
    if (on) piece.push_back(pts[0]);
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Point a = pts[i];
        const Point b = pts[(i + 1) % n];
        double seg = length(sub(b, a));
        while (seg > left) {
            a = add(a, mul(sub(b, a), left / seg));
            seg -= left;
            if (on) {
                piece.push_back(a);
                out.push_back(std::move(piece));
                piece.clear();
                if (out.size() > limit) return false;
            } else {
                piece.push_back(a);
            }
            on = !on;
            k = (k + 1) % look.dashes.size();
            left = look.dashes[k];
        }
        left -= seg;
        if (on) piece.push_back(b);
    }
    if (on && piece.size() > 1) out.push_back(std::move(piece));
    return true;
}

}  // namespace

bool flatten(const std::vector<SubPath>& outline, const Matrix& m, Area area,
             std::vector<Polygon>& out, std::size_t& budget, std::vector<bool>* closed) {
    for (const SubPath& sp : outline) {
        Polygon poly;
        Point at = m.apply(sp.start);
        poly.push_back(at);
        std::size_t k = 0;
        for (SubPath::Kind kind : sp.kinds) {
            if (kind == SubPath::Kind::Line) {
                at = m.apply(sp.points[k++]);
                poly.push_back(at);
                continue;
            }
            const Point c1 = m.apply(sp.points[k]), c2 = m.apply(sp.points[k + 1]),
                        to = m.apply(sp.points[k + 2]);
            k += 3;
            int pieces = 1;
            if (!outside(area, at, c1, c2, to)) {
                // Enough pieces that none strays from the curve by more than the tolerance.
                const double dd = std::max(length(add(sub(at, mul(c1, 2)), c2)),
                                           length(add(sub(c1, mul(c2, 2)), to)));
                pieces = static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * dd / kTolerance)),
                                                     1.0, double{kMaxPiecesPerCurve}));
            } else {
                // Wholly outside: its control polygon covers the canvas as the curve does.
                poly.push_back(c1);
                poly.push_back(c2);
                pieces = 1;
            }
            for (int i = 1; i <= pieces; ++i) {
                const double t = static_cast<double>(i) / pieces, u = 1 - t;
                poly.push_back({u * u * u * at.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                                    t * t * t * to.x,
                                u * u * u * at.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                    t * t * t * to.y});
            }
            at = to;
        }
        if (!std::all_of(poly.begin(), poly.end(), finite)) continue;
        if (poly.size() > budget) return false;
        budget -= poly.size();
        out.push_back(std::move(poly));
        if (closed) closed->push_back(sp.closed);
    }
    return true;
}

bool stroke(const std::vector<Polygon>& lines, const std::vector<bool>& closed,
            const StrokeLook& look, std::vector<Polygon>& out, std::size_t& budget) {
    Stroker stroker(look, out, budget);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double pattern = 0;
        for (double d : look.dashes) pattern += d;
        // A pattern finer than a pixel shows as a line.
        if (pattern < 1) {
            if (!stroker.line(lines[i], closed[i])) return false;
            continue;
        }
        std::vector<Polygon> dashes;
        if (!dash(lines[i], closed[i], look, dashes, budget / 4)) return false;
        for (const Polygon& d : dashes)
            if (!stroker.line(d, false)) return false;
    }
    return true;
}

}  // namespace tb::svg
