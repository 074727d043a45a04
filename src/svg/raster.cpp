#include "svg/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tb::svg {

Coverage::Coverage(int width, int height)
    : m_width(width),
      m_height(height),
      m_direct(static_cast<std::size_t>(width) + 2, 0.f),
      m_delta(static_cast<std::size_t>(width) + 2, 0.f),
      m_cover(static_cast<std::size_t>(width) + 2, 0.f) {}

// Adds `weight` over [xa, xb) of the row: a pixel partly inside gets its share, and each
// pixel after the span's start gets the weight through a running sum, taken away at its end.
void Coverage::add_span(double xa, double xb, float weight) {
    xa = std::clamp(xa, 0.0, static_cast<double>(m_width));
    xb = std::clamp(xb, 0.0, static_cast<double>(m_width));
    if (xb <= xa) return;
    auto event = [&](double p, float w) {
        const int i = static_cast<int>(p);
        if (i >= m_width) return;
        const float f = static_cast<float>(p - i);
        m_direct[static_cast<std::size_t>(i)] += w * (1 - f);
        m_delta[static_cast<std::size_t>(i) + 1] += w;
    };
    event(xa, weight);
    event(xb, -weight);
    m_touched_min = std::min(m_touched_min, static_cast<int>(xa));
    m_touched_max = std::max(m_touched_max, std::min(m_width - 1, static_cast<int>(xb)));
}

bool Coverage::fill(const std::vector<Polygon>& polygons, bool even_odd, const Row& row,
                    std::size_t& work) {
    m_edges.clear();
    double top = m_height, bottom = 0;
    for (const Polygon& p : polygons) {
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const Point a = p[j], b = p[i];
            if (a.y == b.y) continue;
            Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
            if (e.y1 <= 0 || e.y0 >= m_height) continue;
            top = std::min(top, e.y0);
            bottom = std::max(bottom, e.y1);
            m_edges.push_back(e);
        }
    }
    if (m_edges.empty()) return true;
    std::sort(m_edges.begin(), m_edges.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const int y_first =
        static_cast<int>(std::clamp(std::floor(top), 0.0, static_cast<double>(m_height)));
    const int y_last =
        static_cast<int>(std::clamp(std::ceil(bottom), 0.0, static_cast<double>(m_height - 1)));
    std::size_t next = 0;
    m_active.clear();
    const float weight = 1.f / kSubsamples;
    for (int y = y_first; y <= y_last; ++y) {
        m_touched_min = m_width;
        m_touched_max = -1;
        for (int s = 0; s < kSubsamples; ++s) {
            const double sy = y + (s + 0.5) / kSubsamples;
            while (next < m_edges.size() && m_edges[next].y0 <= sy) m_active.push_back(next++);
            std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= sy; });
            if (m_active.size() + 1 > work) return false;
            work -= m_active.size() + 1;
            m_crossings.clear();
            for (std::size_t i : m_active) {
                const Edge& e = m_edges[i];
                if (e.y0 > sy) continue;
                const double x = e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
                // Far-off points of a damaged picture can overflow; such a crossing is dropped.
                if (std::isfinite(x)) m_crossings.push_back({x, e.dir});
            }
            // Sorting them costs about n log n.
            const std::size_t n = m_crossings.size();
            const std::size_t sorting = n * static_cast<std::size_t>(std::bit_width(n));
            if (sorting > work) return false;
            work -= sorting;
            std::sort(m_crossings.begin(), m_crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < m_crossings.size(); ++i) {
                winding += m_crossings[i].dir;
                const bool inside = even_odd ? (winding & 1) != 0 : winding != 0;
                if (inside) add_span(m_crossings[i].x, m_crossings[i + 1].x, weight);
            }
        }
        if (m_touched_max < m_touched_min) continue;
        const int x0 = m_touched_min, x1 = m_touched_max + 1;
        const auto pixels = static_cast<std::size_t>(x1 - x0);
        if (pixels > work) return false;
        work -= pixels;
        float run = 0;
        for (int x = x0; x < x1; ++x) {
            const auto i = static_cast<std::size_t>(x);
            run += m_delta[i];
            m_cover[i] = std::clamp(m_direct[i] + run, 0.f, 1.f);
            m_direct[i] = 0;
            m_delta[i] = 0;
        }
        // What is left past the last pixel of the row.
        m_delta[static_cast<std::size_t>(x1)] = 0;
        m_direct[static_cast<std::size_t>(x1)] = 0;
        if (x1 + 1 < static_cast<int>(m_delta.size()))
            m_delta[static_cast<std::size_t>(x1) + 1] = 0;
        row(y, x0, x1, m_cover.data());
    }
    return true;
}

}  // namespace tb::svg
