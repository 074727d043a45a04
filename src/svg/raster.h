// Filling polygons with smooth edges: how much of each pixel they cover, found on five lines
// through every row of pixels and exactly along each line, under the nonzero or the even-odd
// rule. The coverage of each row is handed on, row by row, to whoever paints it.
#pragma once

#include <functional>
#include <vector>

#include "svg/outline.h"

namespace tb::svg {

inline constexpr int kSubsamples = 5;

class Coverage {
  public:
    Coverage(int width, int height);

    // `row(y, x0, x1, cover)`: pixels x0 to x1 - 1 of row y, cover[x] from 0 to 1 (indexed by x).
    using Row = std::function<void(int y, int x0, int x1, const float* cover)>;
    // `work` is what may still be spent, counted in edges looked at and pixels covered; false,
    // with the rows so far handed on, once it runs out (a picture that would take for ever).
    bool fill(const std::vector<Polygon>& polygons, bool even_odd, const Row& row,
              std::size_t& work);

  private:
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    struct Crossing {
        double x;
        int dir;
    };
    void add_span(double xa, double xb, float weight);

    int m_width, m_height;
    std::vector<Edge> m_edges;
    std::vector<std::size_t> m_active;
    std::vector<Crossing> m_crossings;
    std::vector<float> m_direct, m_delta, m_cover;
    int m_touched_min = 0, m_touched_max = -1;
};

}  // namespace tb::svg
