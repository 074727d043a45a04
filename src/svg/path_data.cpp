#include "svg/path_data.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tb::svg {

bool next_number(std::string_view& text, double& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t' ||
                               text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The digits as a whole number and the power of ten it is taken at; past 18 digits only
    // the power grows (a picture needs no more precision than that).
    std::uint64_t mantissa = 0;
    int significant = 0, power = 0;
    bool digits = false;
    auto digit = [&](char c, bool after_point) {
        if (significant < 18) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (mantissa != 0) ++significant;
            if (after_point) --power;
        } else if (!after_point) {
            ++power;
        }
        digits = true;
    };
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') digit(text[i++], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') digit(text[i++], true);
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exp_negative = text[j++] == '-';
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            int e = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
                if (e < 100000) e = e * 10 + (text[j] - '0');
                ++j;
            }
            power += exp_negative ? -e : e;
            i = j;
        }
    }
    double v = static_cast<double>(mantissa);
    if (mantissa != 0) {
        if (power > 330) return false;  // no finite number
        v = power < -330 ? 0 : v * std::pow(10.0, power);
    }
    if (!std::isfinite(v)) return false;
    out = negative ? -v : v;
    text.remove_prefix(i);
    return true;
}

namespace {

constexpr double kPi = std::numbers::pi;

void line_to(SubPath& p, Point to) {
    p.kinds.push_back(SubPath::Kind::Line);
    p.points.push_back(to);
}

void cubic_to(SubPath& p, Point c1, Point c2, Point to) {
    p.kinds.push_back(SubPath::Kind::Cubic);
    p.points.push_back(c1);
    p.points.push_back(c2);
    p.points.push_back(to);
}

// An elliptical arc from `from` to `to` as cubic curves of at most a quarter turn each: its
// centre found from the two ends, the radii grown when they cannot reach.
void arc_to(SubPath& p, Point from, double rx, double ry, double angle_deg, bool large, bool sweep,
            Point to) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if ((from.x == to.x && from.y == to.y)) return;
    if (rx == 0 || ry == 0) {
        line_to(p, to);
        return;
    }
    const double phi = angle_deg * kPi / 180;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    const double grow = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (grow > 1) {
        rx *= std::sqrt(grow);
        ry *= std::sqrt(grow);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep) k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const double cx = cp * cx1 - sp * cy1 + (from.x + to.x) / 2;
    const double cy = sp * cx1 + cp * cy1 + (from.y + to.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double start = angle(1, 0, ux, uy);
    double span = angle(ux, uy, vx, vy);
    if (!sweep && span > 0) span -= 2 * kPi;
    if (sweep && span < 0) span += 2 * kPi;
    if (!std::isfinite(span) || !std::isfinite(cx) || !std::isfinite(cy)) {
        line_to(p, to);  // radii too large to work with: as good as a straight line
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(span) / (kPi / 2) - 1e-9)));
    const double step = span / pieces;
    const double t = 4.0 / 3.0 * std::tan(step / 4);
    auto on = [&](double a) {
        const double ex = rx * std::cos(a), ey = ry * std::sin(a);
        return Point{cx + cp * ex - sp * ey, cy + sp * ex + cp * ey};
    };
    auto tangent = [&](double a) {
        const double ex = -rx * std::sin(a), ey = ry * std::cos(a);
        return Point{cp * ex - sp * ey, sp * ex + cp * ey};
    };
    double a = start;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        const Point p0 = on(a), p3 = i + 1 == pieces ? to : on(b);
        const Point d0 = tangent(a), d3 = tangent(b);
        cubic_to(p, {p0.x + t * d0.x, p0.y + t * d0.y}, {p3.x - t * d3.x, p3.y - t * d3.y}, p3);
        a = b;
    }
}

bool is_command(char c) {
    return c != '\0' && std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
}

// An arc's flag: a single 0 or 1, which may stand against the next number ("01").
bool next_flag(std::string_view& text, bool& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t' ||
                               text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i >= text.size() || (text[i] != '0' && text[i] != '1')) return false;
    out = text[i] == '1';
    text.remove_prefix(i + 1);
    return true;
}

}  // namespace

std::vector<SubPath> path_data(std::string_view d) {
    std::vector<SubPath> out;
    SubPath current;
    bool open = false;
    Point at, start, last_control;
    char last = 0;
    auto finish = [&] {
        if (open && !current.kinds.empty()) out.push_back(std::move(current));
        current = SubPath{};
        open = false;
    };
    auto begin_if_needed = [&] {
        if (!open) {
            current = SubPath{};
            current.start = at;
            open = true;
        }
    };
    char command = 0;
    for (;;) {
        std::size_t i = 0;
        while (i < d.size() &&
               (d[i] == ' ' || d[i] == ',' || d[i] == '\t' || d[i] == '\n' || d[i] == '\r'))
            ++i;
        d.remove_prefix(i);
        if (d.empty()) break;
        if (is_command(d.front())) {
            command = d.front();
            d.remove_prefix(1);
        } else if (command == 0 || command == 'Z' || command == 'z') {
            break;  // numbers with no command to take them
        }
        const bool rel = command >= 'a' && command <= 'z';
        const double ox = rel ? at.x : 0, oy = rel ? at.y : 0;
        double v[7];
        auto numbers = [&](int n) {
            for (int k = 0; k < n; ++k)
                if (!next_number(d, v[k])) return false;
            return true;
        };
        const char upper = static_cast<char>(rel ? command - 'a' + 'A' : command);
        bool ok = true;
        switch (upper) {
            case 'M':
                if (!(ok = numbers(2))) break;
                finish();
                at = start = {ox + v[0], oy + v[1]};
                begin_if_needed();
                command = rel ? 'l' : 'L';  // numbers after a move are lines
                break;
            case 'L':
                if (!(ok = numbers(2))) break;
                begin_if_needed();
                at = {ox + v[0], oy + v[1]};
                line_to(current, at);
                break;
            case 'H':
                if (!(ok = numbers(1))) break;
                begin_if_needed();
                at = {rel ? at.x + v[0] : v[0], at.y};
                line_to(current, at);
                break;
            case 'V':
                if (!(ok = numbers(1))) break;
                begin_if_needed();
                at = {at.x, rel ? at.y + v[0] : v[0]};
                line_to(current, at);
                break;
            case 'C':
            case 'S': {
                const bool smooth = upper == 'S';
                if (!(ok = numbers(smooth ? 4 : 6))) break;
                begin_if_needed();
                Point c1 = at;
                if (smooth) {
                    if (last == 'C' || last == 'S')
                        c1 = {2 * at.x - last_control.x, 2 * at.y - last_control.y};
                    cubic_to(current, c1, {ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]});
                    last_control = {ox + v[0], oy + v[1]};
                    at = {ox + v[2], oy + v[3]};
                } else {
                    cubic_to(current, {ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]},
                             {ox + v[4], oy + v[5]});
                    last_control = {ox + v[2], oy + v[3]};
                    at = {ox + v[4], oy + v[5]};
                }
                break;
            }
            case 'Q':
            case 'T': {
                const bool smooth = upper == 'T';
                if (!(ok = numbers(smooth ? 2 : 4))) break;
                begin_if_needed();
                Point q = at;
                Point to;
                if (smooth) {
                    if (last == 'Q' || last == 'T')
                        q = {2 * at.x - last_control.x, 2 * at.y - last_control.y};
                    to = {ox + v[0], oy + v[1]};
                } else {
                    q = {ox + v[0], oy + v[1]};
                    to = {ox + v[2], oy + v[3]};
                }
                // The quadratic curve as the cubic that draws the same curve.
                cubic_to(current, {at.x + 2.0 / 3 * (q.x - at.x), at.y + 2.0 / 3 * (q.y - at.y)},
                         {to.x + 2.0 / 3 * (q.x - to.x), to.y + 2.0 / 3 * (q.y - to.y)}, to);
                last_control = q;
                at = to;
                break;
            }
            case 'A': {
                bool large = false, sweep = false;
                if (!(ok = next_number(d, v[0]) && next_number(d, v[1]) && next_number(d, v[2]) &&
                           next_flag(d, large) && next_flag(d, sweep) && next_number(d, v[3]) &&
                           next_number(d, v[4])))
                    break;
                begin_if_needed();
                const Point to{ox + v[3], oy + v[4]};
                arc_to(current, at, v[0], v[1], v[2], large, sweep, to);
                at = to;
                break;
            }
            case 'Z':
                if (open) {
                    current.closed = true;
                    finish();
                }
                at = start;
                break;
            default:
                ok = false;
        }
        if (!ok) break;
        last = upper;
    }
    finish();
    return out;
}

SubPath rounded_rect(double x, double y, double w, double h, double rx, double ry) {
    SubPath p;
    p.closed = true;
    if (rx <= 0 || ry <= 0) {
        p.start = {x, y};
        line_to(p, {x + w, y});
        line_to(p, {x + w, y + h});
        line_to(p, {x, y + h});
        return p;
    }
    const double k = 1 - 0.5522847498;  // a quarter circle's control points, from the corner
    p.start = {x + rx, y};
    line_to(p, {x + w - rx, y});
    cubic_to(p, {x + w - rx * k, y}, {x + w, y + ry * k}, {x + w, y + ry});
    line_to(p, {x + w, y + h - ry});
    cubic_to(p, {x + w, y + h - ry * k}, {x + w - rx * k, y + h}, {x + w - rx, y + h});
    line_to(p, {x + rx, y + h});
    cubic_to(p, {x + rx * k, y + h}, {x, y + h - ry * k}, {x, y + h - ry});
    line_to(p, {x, y + ry});
    cubic_to(p, {x, y + ry * k}, {x + rx * k, y}, {x + rx, y});
    return p;
}

SubPath ellipse(double cx, double cy, double rx, double ry) {
    const double k = 0.5522847498;
    SubPath p;
    p.closed = true;
    p.start = {cx + rx, cy};
    cubic_to(p, {cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    cubic_to(p, {cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    cubic_to(p, {cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    cubic_to(p, {cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    return p;
}

}  // namespace tb::svg
