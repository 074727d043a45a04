#include "parents/contrast.h"

#include <algorithm>
#include <cmath>

namespace tb::parents {
namespace {

double linear(double channel) {
    const double c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relative_luminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double contrast_ratio(Rgb a, Rgb b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb over(Rgb top, double opacity, Rgb below) {
    auto mix = [&](double t, double b) { return t * opacity + b * (1 - opacity); };
    return {mix(top.red, below.red), mix(top.green, below.green), mix(top.blue, below.blue)};
}

}  // namespace tb::parents
