// The rate and share buttons. Both wiggle when tapped, with the click, and when the wiggle
// ends the rate button opens the game's page in the app store with the system, and the share
// button hands the address of that page to the system's share sheet as the whole text. They
// stay in their room afterwards, so a further tap acts again at once, without a wiggle.
//
// The store's host is a build setting (TB_STORE_HOST, checked when the build is configured);
// the rate link asks for the page in English, the shared link leaves the language to the
// reader's store.
#include <array>
#include <string_view>

#include "ads/ads.h"
#include "flow/wiggle.h"

#ifndef TB_STORE_HOST
#error "TB_STORE_HOST (the app store's host) is set by the build"
#endif

namespace tb::ads {
namespace {

#define TB_STORE_PAGE "https://" TB_STORE_HOST "/store/apps/details?id=com.velmora.tindlebox"
inline constexpr std::string_view kRateLink = TB_STORE_PAGE "&hl=en";
inline constexpr std::string_view kShareLink = TB_STORE_PAGE;
#undef TB_STORE_PAGE

void open_store_page(Game& game, Instance&, const flow::WiggleButton& row) {
    game.system().open_url(row.text);
}

void share_store_page(Game& game, Instance&, const flow::WiggleButton& row) {
    game.system().share(row.text);
}

struct StoreButton {
    std::string_view object;
    flow::WiggleButton::Action action;
    std::string_view link;
};

inline constexpr std::array<StoreButton, 2> kStoreButtons{{
    {"obj_rating_btn", open_store_page, kRateLink},
    {"obj_share_btn", share_store_page, kShareLink},
}};

}  // namespace

void define_store_buttons(Registry& registry) {
    const SoundId click = registry.sound("snd_button");
    for (const StoreButton& b : kStoreButtons) {
        flow::WiggleButton row;
        row.action = b.action;
        row.text = std::string(b.link);
        row.click = click;
        registry.define(b.object, flow::kWiggleButton, registry.keep(std::move(row)));
    }
}

}  // namespace tb::ads
