// Where the room lies in the window: as large as the window allows with the room's aspect
// kept, centred, bars on the two sides the room does not reach. Drawing and the pointer use the
// same fit, so a tap lands on what is drawn under it.
#pragma once

#include <utility>

#include "host/rect.h"

namespace tb::desktop {

// A rectangle in output pixels (or in the room, where said).
using host::Rect;

struct Letterbox {
    // A room point (rx, ry) is drawn at output pixel (x + rx * scale, y + ry * scale).
    double x = 0, y = 0, scale = 1;
    double width = 0, height = 0;  // the room's size in output pixels

    // The fit of a room into a drawing area of out_width x out_height pixels, whose corner is at
    // (left, top) (the window less what an ad banner takes). The room's corner sits on a whole
    // pixel.
    static Letterbox fit(double room_width, double room_height, int out_width, int out_height,
                         double left = 0, double top = 0);

    std::pair<double, double> to_room(double px, double py) const {
        return {(px - x) / scale, (py - y) / scale};
    }
    std::pair<double, double> to_pixels(double rx, double ry) const {
        return {x + rx * scale, y + ry * scale};
    }
};

}  // namespace tb::desktop
