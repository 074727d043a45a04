// A frame is drawn again only when what it shows could differ from the last one drawn.
#include "frontend/redraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tb::DrawItem;
using tb::frontend::Redraw;
using tb::frontend::same_picture;
using tb::frontend::View;

const std::vector<DrawItem> kRoom = {{3, 0, 100, 200, 1, 1, 0}, {5, 1, 400, 300, 1, 1, -2}};

struct Change {
    const char* what;
    std::vector<DrawItem> items;
    bool same;
};

TEST(Redraw, SamePictureOnlyWhenEveryItemMatches) {
    auto with = [](auto edit) {
        auto items = kRoom;
        edit(items.back());
        return items;
    };
    const std::vector<Change> changes = {
        {"the same list", kRoom, true},
        {"another sprite", with([](DrawItem& d) { d.sprite = 6; }), false},
        {"another animation frame", with([](DrawItem& d) { d.frame = 2; }), false},
        {"moved a little", with([](DrawItem& d) { d.x += 0.001; }), false},
        {"moved down", with([](DrawItem& d) { d.y += 1; }), false},
        {"squashed (a wiggle)", with([](DrawItem& d) { d.xscale = 0.99; }), false},
        {"stretched", with([](DrawItem& d) { d.yscale = 1.01; }), false},
        {"brought to the front", with([](DrawItem& d) { d.depth = -3; }), false},
        {"one item fewer", {kRoom.front()}, false},
        {"in the other order", {kRoom.back(), kRoom.front()}, false},
        {"nothing drawn", {}, false},
    };
    for (const Change& c : changes) EXPECT_EQ(same_picture(kRoom, c.items), c.same) << c.what;
    EXPECT_TRUE(same_picture({}, {}));
}

TEST(Redraw, DrawsTheFirstFrameThenOnlyChanges) {
    Redraw redraw;
    const View view{0, 10, 0, 1.5, 1600, 900};
    EXPECT_TRUE(redraw.needed(kRoom, view)) << "the first frame";
    EXPECT_FALSE(redraw.needed(kRoom, view)) << "a room at rest";
    EXPECT_FALSE(redraw.needed(kRoom, view));

    auto moved = kRoom;
    moved[0].x = 101;
    EXPECT_TRUE(redraw.needed(moved, view)) << "a piece moved";
    EXPECT_FALSE(redraw.needed(moved, view)) << "and stopped";

    // What the draw list does not hold.
    struct ViewChange {
        const char* what;
        View view;
    };
    const std::vector<ViewChange> views = {
        {"another room, the same instances", {1, 10, 0, 1.5, 1600, 900}},
        {"the canvas turned", {1, 0, 20, 1.2, 900, 1600}},
        {"the room moved on the canvas", {1, 0, 24, 1.2, 900, 1600}},
        {"the room drawn larger", {1, 0, 24, 1.25, 900, 1600}},
    };
    for (const ViewChange& v : views) {
        EXPECT_TRUE(redraw.needed(moved, v.view)) << v.what;
        EXPECT_FALSE(redraw.needed(moved, v.view)) << v.what << ", then at rest";
    }
    redraw.force();
    EXPECT_TRUE(redraw.needed(moved, views.back().view)) << "a picture came in";
    EXPECT_FALSE(redraw.needed(moved, views.back().view));
}

}  // namespace
