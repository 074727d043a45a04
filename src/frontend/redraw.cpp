#include "frontend/redraw.h"

#include <algorithm>

namespace tb::frontend {

namespace {

bool same_item(const DrawItem& a, const DrawItem& b) {
    return a.sprite == b.sprite && a.frame == b.frame && a.x == b.x && a.y == b.y &&
           a.xscale == b.xscale && a.yscale == b.yscale && a.depth == b.depth;
}

}  // namespace

bool same_picture(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_item);
}

bool Redraw::needed(const std::vector<DrawItem>& items, const View& view) {
    if (!m_forced && view == m_view && same_picture(items, m_last)) return false;
    m_forced = false;
    m_view = view;
    m_last.assign(items.begin(), items.end());
    return true;
}

}  // namespace tb::frontend
