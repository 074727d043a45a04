// A rectangle on the screen, in the pixels of whoever lays it out (a window's output pixels, a
// page's CSS pixels).
#pragma once

namespace tb::host {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    double centre_x() const { return x + width / 2; }
    double centre_y() const { return y + height / 2; }
};

}  // namespace tb::host
