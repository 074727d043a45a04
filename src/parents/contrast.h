// How far apart two colours are for reading: the contrast ratio of text on a background, from
// 1:1 (the same colour) to 21:1 (black on white), worked out from the relative luminance of
// sRGB colours. Text on the parental gate and the parents' pages is at least 4.5:1.
#pragma once

namespace tb::parents {

// A colour as its red, green and blue of 0 to 255.
struct Rgb {
    double red = 0, green = 0, blue = 0;
};

inline constexpr double kReadableContrast = 4.5;

double relative_luminance(Rgb colour);
double contrast_ratio(Rgb a, Rgb b);
// A colour of the given opacity (0 to 1) laid over another.
Rgb over(Rgb top, double opacity, Rgb below);

}  // namespace tb::parents
