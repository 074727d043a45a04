#include "host/redraw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tb::host {
namespace {

std::uint64_t bits_of(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);  // the web build's library has no std::bit_cast
    return bits;
}

// Numbers compare by their bits: a picture moved by any amount is a different picture, and a
// NaN is the same as itself.
bool same_number(double a, double b) {
    return bits_of(a) == bits_of(b);
}

bool same_item(const DrawItem& a, const DrawItem& b) {
    return a.sprite == b.sprite && a.frame == b.frame && same_number(a.x, b.x) &&
           same_number(a.y, b.y) && same_number(a.xscale, b.xscale) &&
           same_number(a.yscale, b.yscale) && same_number(a.depth, b.depth);
}

}  // namespace

bool same_picture(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_item);
}

bool RedrawCheck::must_draw(int room, const std::vector<DrawItem>& items,
                            std::span<const double> overlay) {
    const bool same_around =
        !m_forced && room == m_room &&
        std::equal(overlay.begin(), overlay.end(), m_overlay.begin(), m_overlay.end(), same_number);
    if (same_around && same_picture(items, m_items)) {
        ++m_skipped;
        return false;
    }
    m_whole = !same_around;
    m_forced = false;
    m_room = room;
    m_items = items;  // the vector's room is kept: no allocation once it has grown
    m_overlay.assign(overlay.begin(), overlay.end());
    ++m_drawn;
    return true;
}

}  // namespace tb::host
