// The advertising of the desktop game: the local SDK (ads/local_sdk.h), which reaches no ad
// network. By default it fills nothing and nothing is drawn. Built with TB_HOUSE_ADS it serves
// placeholder house ads, drawn here: a banner strip along the edge the game asked for (the room
// is laid out in the rest of the window while it shows), and a full-screen card with a close
// control; a tap on the control closes the card.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "ads/local_sdk.h"
#include "letterbox.h"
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
    // Where the banner, the card and the room lie in a window of the given output size and
    // output pixels per window pixel.
    ads::HouseAdLayout layout(int out_width, int out_height, double density) const {
        return ads::house_ad_layout(out_width, out_height, m_sdk.banner_edge(), density);
    }
    // Where a room lies in the window: the whole window, or while the banner shows the window
    // less the banner's strip, so that nothing the child touches is under the ad.
    Letterbox room_box(double room_width, double room_height, int out_width, int out_height,
                       double density) const;
    // A pointer event while the card is up: a press and a release on its close control close it.
    void pointer(PointerAction action, double x, double y, int out_width, int out_height,
                 double density = 1);
    void draw(SDL_Renderer* renderer, TextPainter& text, int out_width, int out_height,
              double density = 1);

  private:
    ads::LocalAdSdk m_sdk;
    bool m_close_pressed = false;
};

}  // namespace tb::desktop
