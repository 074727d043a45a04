#include "house_ads.h"

#include <algorithm>

#include "gate_view.h"
#include "shapes.h"

namespace tb::desktop {
namespace {

Rect rect(const ads::AdRect& r) {
    return Rect{r.x, r.y, r.width, r.height};
}

}  // namespace

void HouseAds::pointer(PointerAction action, double x, double y, int out_width, int out_height) {
    const auto layout = ads::house_ad_layout(out_width, out_height, m_sdk.banner_edge());
    const bool on_close = layout.close.contains(x, y);
    if (action == PointerAction::Press) m_close_pressed = on_close;
    if (action == PointerAction::Release) {
        if (m_close_pressed && on_close) m_sdk.close_interstitial();
        m_close_pressed = false;
    }
}

void HouseAds::draw(SDL_Renderer* renderer, TextPainter& text, int out_width, int out_height) {
    const auto layout = ads::house_ad_layout(out_width, out_height, m_sdk.banner_edge());
    if (m_sdk.banner_showing()) {
        const Rect b = rect(layout.banner);
        const double line = std::max(1.0, b.height * 0.04);
        fill_rect(renderer, b, kInk);
        fill_rect(renderer, Rect{b.x + line, b.y + line, b.width - 2 * line, b.height - 2 * line},
                  kWhite);
        text.draw("Tindlebox  \u2022  house ad", b.x + b.width / 2, b.y + b.height / 2,
                  b.height * 0.45, kInk);
    }
    if (m_sdk.interstitial_showing()) {
        fill_rect(renderer,
                  Rect{0, 0, static_cast<double>(out_width), static_cast<double>(out_height)},
                  SDL_Color{20, 14, 30, 160});
        const Rect card = rect(layout.card);
        fill_rounded_rect(renderer, card, card.height * 0.05, kCream);
        text.draw("Tindlebox", card.x + card.width / 2, card.y + card.height * 0.42,
                  card.height * 0.16, kInk);
        text.draw("house ad", card.x + card.width / 2, card.y + card.height * 0.62,
                  card.height * 0.08, kInk);
        const Rect close = rect(layout.close);
        const Rect inner{close.x + close.width * 0.15, close.y + close.height * 0.15,
                         close.width * 0.7, close.height * 0.7};
        fill_rounded_rect(renderer, inner, inner.width / 2, kInk);
        text.draw("\u00d7", inner.x + inner.width / 2, inner.y + inner.height / 2,
                  inner.height * 1.1, kCream);
    }
}

}  // namespace tb::desktop
