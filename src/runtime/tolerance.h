// Comparisons of drawing scales and other reals. Values closer together than the tolerance
// count as equal, so 1.04 + 0.01 is not below 1.05 and 0.99 + 0.01 is not below 1. Any
// tolerance from 0.000001 to 0.001 gives the same frame sequences in this game.
#pragma once

namespace tb {

inline constexpr double kTolerance = 0.0001;

constexpr bool approx_equal(double a, double b) {
    const double d = a - b;
    return (d < 0 ? -d : d) < kTolerance;
}
constexpr bool approx_less(double a, double b) {
    return a < b && !approx_equal(a, b);
}
constexpr bool approx_greater(double a, double b) {
    return a > b && !approx_equal(a, b);
}

}  // namespace tb
