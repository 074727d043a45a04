// The house ads' banner beside the room: a phone banner's size whatever the window, and the room
// laid out in the rest of the window, so that nothing a child touches is ever under the ad.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "content/load.h"
#include "house_ads.h"
#include "replay/trace.h"
#include "runtime/game.h"

namespace tb::desktop {
namespace {

// A screen held as a child holds it: its size in density-independent pixels and its pixels per
// one of them.
struct Screen {
    const char* name;
    double width, height, density;
    int out_width() const { return static_cast<int>(std::lround(width * density)); }
    int out_height() const { return static_cast<int>(std::lround(height * density)); }
};
constexpr Screen kScreens[] = {
    {"phone held sideways", 915, 412, 2.625},
    {"tablet", 1366, 1024, 2},
    {"tablet held upright", 1024, 1366, 2},
    {"laptop window", 1280, 800, 1},
    {"small phone", 640, 360, 3},
};
constexpr ads::BannerEdge kEdges[] = {ads::BannerEdge::Top, ads::BannerEdge::Bottom};

// A HouseAds whose banner shows at `edge`: the SDK answers a banner request some frames later.
struct Shown {
    explicit Shown(ads::BannerEdge edge) : ads(ads::LocalFill::HouseAds) {
        ads.sdk().create_banner(0, edge == ads::BannerEdge::Bottom);
        for (std::uint64_t frame = 1; frame <= 40; ++frame) ads.sdk().poll(frame);
    }
    HouseAds ads;
};

// A room's rectangle in output pixels, less a hundredth of a pixel of rounding all round.
constexpr double kHair = 0.01;
ads::AdRect room_rect(const Letterbox& b) {
    return {b.x + kHair, b.y + kHair, b.width - 2 * kHair, b.height - 2 * kHair};
}

TEST(AdBanner, IsAPhoneBannersSizeAndTheRoomKeepsToTheRestOfTheWindow) {
    for (const ads::BannerEdge edge : kEdges) {
        Shown shown(edge);
        ASSERT_TRUE(shown.ads.banner_showing());
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(s.name) +
                         (edge == ads::BannerEdge::Top ? ", top" : ", bottom"));
            const int w = s.out_width(), h = s.out_height();
            const ads::HouseAdLayout l = shown.ads.layout(w, h, s.density);
            // 320 x 50 density-independent pixels, centred on its edge, whatever the room's size.
            EXPECT_NEAR(l.banner.width, 320 * s.density, 0.5);
            EXPECT_NEAR(l.banner.height, 50 * s.density, 0.5);
            EXPECT_LE(l.banner.height, 0.15 * h);
            EXPECT_NEAR(l.banner.x + l.banner.width / 2, w / 2.0, 0.5);
            EXPECT_NEAR(edge == ads::BannerEdge::Top ? l.banner.y : l.banner.y + l.banner.height,
                        edge == ads::BannerEdge::Top ? 0 : h, 0.5);
            // The room, as large as the rest of the window allows, beside the banner.
            const Letterbox box = shown.ads.room_box(1280, 800, w, h, s.density);
            const ads::AdRect room = room_rect(box);
            EXPECT_FALSE(room.overlaps(l.banner)) << room.y << " " << room.height;
            EXPECT_GE(room.x, -0.5);
            EXPECT_GE(room.y, l.room.y - 0.5);
            EXPECT_LE(room.x + room.width, w + 0.5);
            EXPECT_LE(room.y + room.height, l.room.y + l.room.height + 0.5);
            EXPECT_TRUE(std::abs(room.width - l.room.width) < 1.5 ||
                        std::abs(room.height - l.room.height) < 1.5)
                << "the room fills the rest of the window one way";
        }
    }
}

TEST(AdBanner, HiddenItGivesTheRoomTheWholeWindowAgain) {
    Shown shown(ads::BannerEdge::Bottom);
    shown.ads.sdk().hide_banner();
    ASSERT_FALSE(shown.ads.banner_showing());
    for (const Screen& s : kScreens) {
        const int w = s.out_width(), h = s.out_height();
        const Letterbox whole = Letterbox::fit(1280, 800, w, h);
        const Letterbox box = shown.ads.room_box(1280, 800, w, h, s.density);
        EXPECT_EQ(box.x, whole.x) << s.name;
        EXPECT_EQ(box.y, whole.y) << s.name;
        EXPECT_EQ(box.scale, whole.scale) << s.name;
    }
}

// Every room of the game, entered and left to settle: no part of any of its things inside the
// room lies under the banner, at any screen size and either edge.
TEST(AdBanner, NothingOfAnyRoomLiesUnderIt) {
    const Registry& registry = game_registry();
    const Content content = load_content_file(builtin_content_path(), registry, game_room_checks());
    std::ostream none(nullptr);
    replay::TraceRecorder recorder(registry, none);
    ads::LocalAdSdk quiet;
    Shown top(ads::BannerEdge::Top), bottom(ads::BannerEdge::Bottom);
    int checked = 0;
    for (int r = 0; r < static_cast<int>(content.rooms.size()); ++r) {
        Game game(registry, content, Platform{recorder, recorder, quiet}, 1);
        game.start();
        game.go_to_index(r);
        for (int f = 0; f < 5 && game.room_index() != r; ++f) game.run_frame();
        for (int f = 0; f < 90 && game.room_index() == r; ++f) game.run_frame();
        if (game.room_index() != r) continue;  // a room that moves on by itself at once
        const Room& room = game.room();
        for (const auto& inst : game.instances()) {
            const auto b = game.bounding_box(*inst);
            if (!b) continue;
            // The part of it inside the room: a thing waiting beyond the room's edge is not seen.
            const double left = std::max(0.0, b->left), top_y = std::max(0.0, b->top);
            const double right = std::min<double>(room.width, b->right);
            const double bottom_y = std::min<double>(room.height, b->bottom);
            if (right <= left || bottom_y <= top_y) continue;
            ++checked;
            for (const Shown* shown : {&top, &bottom}) {
                for (const Screen& s : kScreens) {
                    const int w = s.out_width(), h = s.out_height();
                    const Letterbox box =
                        shown->ads.room_box(room.width, room.height, w, h, s.density);
                    const auto [x0, y0] = box.to_pixels(left, top_y);
                    const auto [x1, y1] = box.to_pixels(right, bottom_y);
                    const ads::AdRect banner = shown->ads.layout(w, h, s.density).banner;
                    EXPECT_FALSE((ads::AdRect{x0 + kHair, y0 + kHair, x1 - x0 - 2 * kHair,
                                              y1 - y0 - 2 * kHair}
                                      .overlaps(banner)))
                        << room.name << ": " << registry.at(inst->kind).name << " on the "
                        << s.name;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000) << "the rooms' things were looked at";
}

}  // namespace
}  // namespace tb::desktop
