// The parents' corner worked by keyboard: Tab goes round every part a finger can tap on the page,
// each once, and where the focus ring is drawn is where a tap would act the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "parents/corner.h"

namespace tb::test {
namespace {

using parents::CornerPage;
using parents::CornerSpot;

// Every part a tap finds, on a fine grid over the whole window.
std::vector<CornerSpot> tappable(const parents::CornerLayout& c, CornerPage page, int w, int h) {
    std::vector<CornerSpot> found;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const CornerSpot s = parents::corner_spot(c, page, x, y);
            if (s.kind != CornerSpot::Kind::Nothing &&
                std::find(found.begin(), found.end(), s) == found.end())
                found.push_back(s);
        }
    return found;
}

TEST(CornerKeys, TabReachesEveryTappablePartOnceAndItsRingIsWhereATapActs) {
    struct Window {
        int w, h;
    };
    for (const Window win : {Window{1280, 800}, Window{800, 600}, Window{2400, 1080}}) {
        const auto c = parents::corner_layout(win.w, win.h);
        for (const CornerPage page : {CornerPage::Settings, CornerPage::Progress}) {
            SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h) + " page " +
                         std::to_string(static_cast<int>(page)));
            const auto order = parents::corner_focus_order(page);
            const auto taps = tappable(c, page, win.w, win.h);
            EXPECT_EQ(order.size(), taps.size());
            for (const CornerSpot& s : taps)
                EXPECT_EQ(std::count(order.begin(), order.end(), s), 1)
                    << "kind " << static_cast<int>(s.kind) << " " << s.index << " " << s.choice;
            for (const CornerSpot& s : order) {
                const auto r = parents::spot_rect(c, s);
                EXPECT_GT(r.width, 0);
                EXPECT_TRUE(parents::corner_spot(c, page, r.centre_x(), r.centre_y()) == s);
            }
        }
    }
}

TEST(CornerKeys, SettingsGoRowByRowFromTheTabsToTheCloseControl) {
    const auto order = parents::corner_focus_order(CornerPage::Settings);
    ASSERT_GE(order.size(), 4u);
    EXPECT_TRUE((order.front() == CornerSpot{CornerSpot::Kind::Tab, 0}));
    EXPECT_TRUE((order[1] == CornerSpot{CornerSpot::Kind::Tab, 1}));
    EXPECT_TRUE((order.back() == CornerSpot{CornerSpot::Kind::Close}));
    // Choices in reading order: row by row, left to right.
    for (std::size_t i = 3; i + 1 < order.size(); ++i) {
        const auto& a = order[i - 1];
        const auto& b = order[i];
        EXPECT_TRUE(b.index > a.index || (b.index == a.index && b.choice == a.choice + 1));
    }
}

}  // namespace
}  // namespace tb::test
