// The ad controller `obj_admob`. It turns on child-directed (COPPA) targeting, initialises the
// advertising SDK and handles every result the SDK sends back: once the SDK is ready it loads an
// interstitial and creates the banner; it loads a new interstitial after each dismissal and
// creates the banner again after each failed banner load, at once and as often as it fails.
// Every result that names its type is written to the debug log as "AdMob: " and the result's
// map as one JSON object. Once a second Timer 0 looks at the display orientation; when it has
// changed, the interstitials the SDK holds are freed and as many are loaded anew.
//
// One controller lives the whole game: the first room that holds it creates it, it stays
// across room changes and restarts, and no later room creates a second one.
#include <array>

#include "ads/ads.h"
#include "runtime/game.h"
#include "runtime/tolerance.h"

namespace tb::ads {
namespace {

enum class AdAction : std::uint8_t {
    Nothing,
    LoadInterstitialThenBanner,
    Banner,
    LoadInterstitial,
};

struct AdResult {
    AdEventType type;
    AdAction action;
};

// What the controller does with each result of the SDK. Any other type does nothing.
inline constexpr std::array<AdResult, 8> kAdResults{{
    {AdEventType::Initialised, AdAction::LoadInterstitialThenBanner},
    {AdEventType::BannerLoaded, AdAction::Nothing},
    {AdEventType::BannerLoadFailed, AdAction::Banner},
    {AdEventType::InterstitialLoaded, AdAction::Nothing},
    {AdEventType::InterstitialLoadFailed, AdAction::Nothing},
    {AdEventType::InterstitialFullyShown, AdAction::Nothing},
    {AdEventType::InterstitialShowFailed, AdAction::Nothing},
    {AdEventType::InterstitialDismissed, AdAction::LoadInterstitial},
}};

// Every banner the controller asks for is banner type 0 with the flag true.
inline constexpr double kBannerType = 0;

AdAction action_for(AdEventType type) {
    for (const AdResult& r : kAdResults)
        if (r.type == type) return r.action;
    return AdAction::Nothing;
}

void create(Game& game, Instance& self) {
    // Targeting is set before initialisation.
    game.ads().set_coppa(true);
    game.ads().initialise();
    game.set_timer(self, 0, game.room_speed());
    self.var<AdControllerVars>().orientation = game.system().orientation();
}

void ad_event(Game& game, Instance&, const AdEvent& event) {
    if (event.type == AdEventType::None) return;
    game.system().log("AdMob: " + event.map);
    AdSdk& sdk = game.ads();
    switch (action_for(event.type)) {
        case AdAction::Nothing:
            return;
        case AdAction::LoadInterstitialThenBanner:
            sdk.load_interstitial();
            sdk.create_banner(kBannerType, true);
            return;
        case AdAction::Banner:
            sdk.create_banner(kBannerType, true);
            return;
        case AdAction::LoadInterstitial:
            sdk.load_interstitial();
            return;
    }
}

// Once a second: after a change of the display orientation, the interstitials the SDK holds
// are replaced by as many new ones.
void timer0(Game& game, Instance& self) {
    game.set_timer(self, 0, game.room_speed());
    const double now = game.system().orientation();
    double& orientation = self.var<AdControllerVars>().orientation;
    if (approx_equal(now, orientation)) return;
    orientation = now;
    AdSdk& sdk = game.ads();
    const int held = sdk.count_interstitials();
    sdk.free_interstitials(held);
    for (int i = 0; i < held; ++i) sdk.load_interstitial();
}

const Behaviour kAdController{
    .create = create,
    .timer0 = timer0,
    .ad_event = ad_event,
};

}  // namespace

void define_admob(Registry& registry) {
    registry.define("obj_admob", kAdController, nullptr, /*persistent=*/true);
}

}  // namespace tb::ads
