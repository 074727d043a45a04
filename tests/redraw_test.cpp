// The check that lets a front end skip drawing a frame that looks like the last one drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "content/load.h"
#include "host/redraw.h"
#include "runtime/game.h"
#include "runtime/null_platform.h"

namespace tb::test {
namespace {

using host::RedrawCheck;
using host::same_picture;

const std::vector<DrawItem> kTwoPictures{{3, 0, 100, 200, 1, 1, 0}, {4, 2, 50, 60, -1, 0.5, -2}};

struct ChangeCase {
    const char* name;
    std::function<void(std::vector<DrawItem>&)> change;
};

TEST(SamePicture, AnyChangeOfAnItemIsANewPicture) {
    const std::vector<ChangeCase> cases{
        {"sprite", [](auto& v) { v[1].sprite = 5; }},
        {"animation frame", [](auto& v) { v[1].frame = 3; }},
        {"x by a hair", [](auto& v) { v[0].x = std::nextafter(v[0].x, 1e9); }},
        {"y", [](auto& v) { v[0].y += 1; }},
        {"mirrored", [](auto& v) { v[0].xscale = -1; }},
        {"yscale", [](auto& v) { v[1].yscale = 0.51; }},
        {"depth", [](auto& v) { v[1].depth = -1; }},
        {"order", [](auto& v) { std::swap(v[0], v[1]); }},
        {"one more", [](auto& v) { v.push_back(v[0]); }},
        {"one fewer", [](auto& v) { v.pop_back(); }},
        {"none", [](auto& v) { v.clear(); }},
    };
    EXPECT_TRUE(same_picture(kTwoPictures, kTwoPictures));
    for (const ChangeCase& c : cases) {
        std::vector<DrawItem> changed = kTwoPictures;
        c.change(changed);
        EXPECT_FALSE(same_picture(kTwoPictures, changed)) << c.name;
        EXPECT_FALSE(same_picture(changed, kTwoPictures)) << c.name;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<DrawItem> lost{{3, 0, nan, 0, 1, 1, 0}};
    EXPECT_TRUE(same_picture(lost, lost)) << "a NaN place does not draw every frame";
}

TEST(RedrawCheck, DrawsOnlyWhatChanged) {
    RedrawCheck check;
    std::vector<double> overlay{1280, 800, 0};
    EXPECT_TRUE(check.must_draw(0, kTwoPictures, overlay)) << "the first frame";
    EXPECT_TRUE(check.whole()) << "the first frame, whole";
    EXPECT_FALSE(check.must_draw(0, kTwoPictures, overlay));
    EXPECT_FALSE(check.must_draw(0, kTwoPictures, overlay));

    std::vector<DrawItem> moved = kTwoPictures;
    moved[0].x += 0.25;
    EXPECT_TRUE(check.must_draw(0, moved, overlay)) << "the draw list changed";
    EXPECT_FALSE(check.whole()) << "only the draw list changed: drawn where it did";
    EXPECT_FALSE(check.must_draw(0, moved, overlay));
    EXPECT_TRUE(check.must_draw(1, moved, overlay)) << "another room (its background)";
    EXPECT_TRUE(check.whole()) << "another room, whole";

    overlay[2] = 1;
    EXPECT_TRUE(check.must_draw(1, moved, overlay)) << "the overlay changed";
    EXPECT_TRUE(check.whole()) << "the overlay changed, whole";
    EXPECT_FALSE(check.must_draw(1, moved, overlay));
    overlay.push_back(0);
    EXPECT_TRUE(check.must_draw(1, moved, overlay)) << "the overlay grew";

    check.force();
    EXPECT_TRUE(check.must_draw(1, moved, overlay)) << "forced (the window was uncovered)";
    EXPECT_TRUE(check.whole()) << "forced, whole";
    moved[1].frame += 1;
    EXPECT_TRUE(check.must_draw(1, moved, overlay)) << "an animation frame on";
    EXPECT_FALSE(check.whole()) << "after a forced frame, a changed item alone";
    EXPECT_FALSE(check.must_draw(1, moved, overlay)) << "forced once only";
    EXPECT_EQ(check.drawn(), 7u);
    EXPECT_EQ(check.skipped(), 5u);
}

// A child looking at a question once its prompt has spoken: the built-in game's first
// question, run frame after frame, is drawn once.
TEST(RedrawCheck, AQuestionAtRestIsDrawnOnce) {
    const Registry& registry = game_registry();
    const Content content = load_content_file(builtin_content_path(), registry, game_room_checks());
    NullPlatform silent;
    Game game(registry, content, silent.platform(), 1);
    game.start(content.room_index("rm_find_room_01"));
    for (int i = 0; i < 120; ++i) game.run_frame();  // the prompt has spoken

    RedrawCheck check;
    std::vector<DrawItem> items;
    const std::vector<double> overlay{1280, 800};
    for (int i = 0; i < 600; ++i) {
        game.run_frame();
        game.draw_list(items);
        ASSERT_FALSE(items.empty());
        check.must_draw(game.room_index(), items, overlay);
    }
    EXPECT_EQ(check.drawn(), 1u);
    EXPECT_EQ(check.skipped(), 599u);
}

}  // namespace
}  // namespace tb::test
