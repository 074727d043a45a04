// Reading an SVG file's text into a picture (picture.h). What is read: the root's width, height
// and viewBox; groups; path, rect, circle, ellipse, line, polyline, polygon; linearGradient and
// radialGradient with their stops; the presentation attributes fill, stroke, stroke-width,
// fill-opacity, stroke-opacity, opacity, stroke-linejoin, stroke-linecap, stroke-miterlimit,
// fill-rule, stroke-dasharray, stroke-dashoffset and transform, as attributes or in a style
// attribute. Anything else is passed over. A file that is not such an SVG is refused with the
// reason; no text, however damaged, makes the reader fail other than by refusing it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "svg/picture.h"

namespace tb::svg {

// Groups deeper than this are refused (a file of nothing but opening tags).
inline constexpr int kMaxDepth = 64;

// What a reading did, for the tests and the bench: each paint by gradient finds its gradient by
// id in one look.
struct ReadWork {
    std::size_t gradients_looked_at = 0;  // gradients looked at to find those named
};

std::optional<Picture> read(std::string_view text, std::string& why, ReadWork* work = nullptr);

}  // namespace tb::svg
