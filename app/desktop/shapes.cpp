#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tb::desktop {

void fill_rect(SDL_Renderer* renderer, const Rect& rect, SDL_Color colour) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect r{static_cast<float>(rect.x), static_cast<float>(rect.y),
                      static_cast<float>(rect.width), static_cast<float>(rect.height)};
    SDL_RenderFillRectF(renderer, &r);
}

// A fan of triangles from the centre around the outline: four quarter circles joined by the
// straight sides.
void fill_rounded_rect(SDL_Renderer* renderer, const Rect& rect, double radius, SDL_Color colour) {
    radius = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
    constexpr int kSegments = 8;  // per corner
    const double cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    const double corners[4][2] = {{rect.x + rect.width - radius, rect.y + rect.height - radius},
                                  {rect.x + radius, rect.y + rect.height - radius},
                                  {rect.x + radius, rect.y + radius},
                                  {rect.x + rect.width - radius, rect.y + radius}};
    std::vector<SDL_Vertex> outline;
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= kSegments; ++s) {
            const double a = (c + static_cast<double>(s) / kSegments) * std::numbers::pi / 2;
            outline.push_back(SDL_Vertex{{static_cast<float>(corners[c][0] + radius * std::cos(a)),
                                          static_cast<float>(corners[c][1] + radius * std::sin(a))},
                                         colour,
                                         {0, 0}});
        }
    }
    std::vector<SDL_Vertex> triangles;
    const SDL_Vertex centre{{static_cast<float>(cx), static_cast<float>(cy)}, colour, {0, 0}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(outline[i]);
        triangles.push_back(outline[(i + 1) % outline.size()]);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, triangles.data(), static_cast<int>(triangles.size()),
                       nullptr, 0);
}

}  // namespace tb::desktop
