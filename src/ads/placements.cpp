// The ad placement objects. A room decides what happens to the ads when it starts by holding
// one of them: `obj_load_banner` brings up the banner, `obj_hide_banner` hides it, and
// `obj_interstitial` shows the interstitial if one has loaded, or else asks for one (which is
// then shown by the next `obj_interstitial` that comes into being). Each acts once, in its
// Create, every time its room is entered or restarted, and then does nothing more.
#include "ads/ads.h"
#include "runtime/game.h"

namespace tb::ads {
namespace {

const Behaviour kLoadBanner{
    .create =
        [](Game& game, Instance&) {
            const double banner_type = 0;
            game.ads().create_banner(banner_type, 1);
        },
};

const Behaviour kHideBanner{
    .create = [](Game& game, Instance&) { game.ads().hide_banner(); },
};

const Behaviour kInterstitial{
    .create =
        [](Game& game, Instance&) {
            AdSdk& sdk = game.ads();
            if (sdk.is_interstitial_loaded())
                sdk.show_interstitial();
            else
                sdk.load_interstitial();
        },
};

}  // namespace

void define_placements(Registry& registry) {
    registry.define("obj_load_banner", kLoadBanner);
    registry.define("obj_hide_banner", kHideBanner);
    registry.define("obj_interstitial", kInterstitial);
}

}  // namespace tb::ads
