// The fields each part of the content may have, and the ranges its numbers keep. A field the
// loader learns is added to its part's list here; any other field is refused, naming the known
// one nearest to it, so that a misspelt field cannot pass for an absent one.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tb::content_fields {

// "runs" and "effect_sounds" are read by the build (cmake/content_facts.cmake), not the loader.
inline constexpr std::string_view kDocument[] = {"rooms",  "sprites", "objects",
                                                 "sounds", "runs",    "effect_sounds"};
inline constexpr std::string_view kRoom[] = {"name",  "width",      "height",
                                             "speed", "background", "instances"};
inline constexpr std::string_view kInstance[] = {"object", "x",      "y",     "sprite",
                                                 "xscale", "yscale", "depth", "strokes"};
inline constexpr std::string_view kSprite[] = {"width",   "height",   "origin", "bbox",
                                               "picture", "pictures", "speed",  "silhouette",
                                               "ink",     "look",     "thing"};
inline constexpr std::string_view kObject[] = {"sprite"};

// The ranges of the numbers, wide enough for any game and narrow enough that nothing a room
// holds can overflow what is computed from it.
struct Range {
    double low, high;
};
inline constexpr Range kRoomSide{1, 16384};   // a room's width and height
inline constexpr Range kPosition{-1e6, 1e6};  // x, y, depth, a sprite's origin and bbox
inline constexpr Range kScale{-100, 100};     // xscale, yscale, a sprite's animation speed
inline constexpr double kLargestSpriteSide = 16384;
// The strokes of a tracing instance: how many, and how many points each.
inline constexpr std::size_t kMostStrokes = 4;  // the start dots are numbered 1 to 4
inline constexpr std::size_t kMostStrokePoints = 400;

// The content file's size limit: many times the game's own.
inline constexpr std::size_t kMaxContentBytes = std::size_t{32} << 20;

// The known field nearest to `name` (fewest letters changed, added or taken away); the first
// of the nearest when several are as near.
std::string_view nearest(std::string_view name, std::span<const std::string_view> known);

}  // namespace tb::content_fields
