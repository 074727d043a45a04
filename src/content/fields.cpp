#include "content/fields.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tb::content_fields {

std::string_view nearest(std::string_view name, std::span<const std::string_view> known) {
    // Edit distance, one row at a time.
    auto distance = [&](std::string_view other) {
        std::vector<std::size_t> row(other.size() + 1);
        std::iota(row.begin(), row.end(), std::size_t{0});
        for (std::size_t i = 1; i <= name.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= other.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (name[i - 1] == other[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row.back();
    };
    std::string_view best;
    std::size_t best_distance = 0;
    for (std::string_view k : known) {
        const std::size_t d = distance(k);
        if (best.empty() || d < best_distance) {
            best = k;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace tb::content_fields
