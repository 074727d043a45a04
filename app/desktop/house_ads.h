// The advertising of the desktop game: the local SDK (ads/local_sdk.h), which reaches no ad
// network. By default it fills nothing and nothing is drawn. Built with TB_HOUSE_ADS it serves
// placeholder house ads, drawn here over the game: a banner strip along the edge the game asked
// for, and a full-screen card with a close control; a tap on the control closes the card.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "ads/local_sdk.h"
#include "runtime/game.h"
#include "text_painter.h"

namespace tb::desktop {

class HouseAds {
  public:
    explicit HouseAds(ads::LocalFill fill) : m_sdk(ads::LocalSdkOptions{.fill = fill}) {}

    // The SDK: the session hands its results to the game before each frame.
    ads::LocalAdSdk& sdk() { return m_sdk; }
    // Whether the card covers the game (it takes the pointer while it does).
    bool card_up() const { return m_sdk.interstitial_showing(); }
    bool banner_showing() const { return m_sdk.banner_showing(); }
    ads::BannerEdge banner_edge() const { return m_sdk.banner_edge(); }
    // A pointer event while the card is up: a press and a release on its close control close it.
    void pointer(PointerAction action, double x, double y, int out_width, int out_height);
    void draw(SDL_Renderer* renderer, TextPainter& text, int out_width, int out_height);

  private:
    ads::LocalAdSdk m_sdk;
    bool m_close_pressed = false;
};

}  // namespace tb::desktop
