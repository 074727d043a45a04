#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace tb::desktop {

Letterbox Letterbox::fit(double room_width, double room_height, int out_width, int out_height,
                         double left, double top) {
    Letterbox b;
    if (room_width <= 0 || room_height <= 0 || out_width <= 0 || out_height <= 0) return b;
    b.scale = std::min(out_width / room_width, out_height / room_height);
    b.width = room_width * b.scale;
    b.height = room_height * b.scale;
    // Never before the area's corner, when rounding makes the room a hair larger than it.
    b.x = std::max(left, std::floor(left + (out_width - b.width) / 2));
    b.y = std::max(top, std::floor(top + (out_height - b.height) / 2));
    return b;
}

}  // namespace tb::desktop
