// The desktop's parents' corner at a phone's size held either way (915 x 412, 412 x 915) and a
// tablet's (1366 x 1024, 1024 x 1366), with the longest words it can show (every activity played
// to the most a count keeps, the longest hardest rooms' names, the line that says the settings
// cannot be kept): every word is set at 16 pixels or more (Andika at 0.8 of its line's height)
// and stays inside its place and the card, no two words of a page overlap, and what a finger
// taps is 48 x 48 or more with 8 between. The Progress page's list scrolls to show its foot.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/load.h"
#include "desktop_support.h"
#include "flow/activity_runs.h"
#include "kept_support.h"
#include "parents/corner.h"
#include "parents/parents_data.h"
#include "parents/progress.h"
#include "parents_corner.h"

namespace tb::desktop {
namespace {

using parents::CornerPage;
using parents::CornerSpot;

// Every activity finished as often as a count is kept, on a day of two digits; every room
// finished; the three rooms with the longest names the hardest, each with hundreds of wrong
// answers.
parents::Progress longest_progress(const Content& content, const Registry& registry) {
    parents::Progress p;
    for (const auto& line : parents::activity_lines(p, content, registry))
        p.activities[line.first_room] = {parents::kMostCounted, parents::kMostCounted / 2,
                                         "2026-12-24"};
    for (const Room& room : content.rooms) p.rooms[room.name] = {1, 1};
    auto all = parents::hardest_rooms(p, content, content.rooms.size());
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
        return parents::hard_room_name(a, content, registry).size() >
               parents::hard_room_name(b, content, registry).size();
    });
    for (std::size_t h = 0; h < parents::kHardestShown && h < all.size(); ++h)
        p.rooms[all[h].room].wrong = 999 - static_cast<int>(h);
    return p;
}

struct Box {
    double left, top, right, bottom;
};
Box box_of(const host::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string str(const Box& b) {
    std::ostringstream o;
    o << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << "]";
    return o.str();
}

constexpr std::pair<int, int> kScreens[] = {{915, 412}, {1366, 1024}, {412, 915}, {1024, 1366}};

class CornerFit : public testing::Test {
  protected:
    CornerFit()
        : content(load_content_file(builtin_content_path(), game_registry(), game_room_checks())) {
        store.texts[std::string(parents::kProgressName)] =
            parents::progress_text(longest_progress(content, game_registry()));
        // The settings can be neither read nor set aside: the corner says they cannot be kept.
        store.unreadable.insert(std::string(parents::kSettingsName));
        store.set_aside_fails = true;
    }
    Content content;
    test::MemoryStore store;
};

TEST_F(CornerFit, EveryWordReadsAtSixteenPixelsInsideItsPlaceAndTheCard) {
    testing_support::SoftwareCanvas canvas(64, 64);
    ASSERT_NE(canvas.renderer, nullptr);
    std::ostringstream said;
    Log log(said);
    TextPainter text(canvas.renderer, kFontFile, log);
    ASSERT_TRUE(text.has_font());
    parents::ParentsData data(store, game_registry(), content);
    ASSERT_FALSE(data.settings_kept());
    ParentsCorner corner(data, game_registry(), content);
    corner.open();
    for (const auto& [w, h] : kScreens) {
        const auto lines = parents::activity_lines(data.progress(), content, game_registry());
        const parents::CornerLayout c = parents::corner_layout(w, h, lines.size());
        EXPECT_EQ(c.names.size(), flow::kActivityRuns.size()) << "every activity has its line";
        EXPECT_GE(c.card.x, 0);
        EXPECT_GE(c.card.y, 0);
        EXPECT_LE(c.card.x + c.card.width, w);
        EXPECT_LE(c.card.y + c.card.height, h);
        const Box card = box_of(c.card);
        for (const CornerPage page : {CornerPage::Settings, CornerPage::Progress}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " page " +
                         std::to_string(static_cast<int>(page)));
            if (page == CornerPage::Progress) {
                const auto tab = c.tabs[1];
                corner.pointer(PointerAction::Press, tab.centre_x(), tab.centre_y(), w, h);
                corner.pointer(PointerAction::Release, tab.centre_x(), tab.centre_y(), w, h);
            }
            ASSERT_EQ(corner.page(), page);
            std::vector<std::pair<std::string, Box>> drawn;
            for (const CornerText& t : corner.texts(w, h)) {
                const double wide = text.width(t.line, t.size);
                ASSERT_GT(wide, 0) << t.line;
                EXPECT_GE(std::lround(t.size * 0.8), 16) << t.line << " at " << t.size;
                // Where the line's ink lies, from the side of its box it is drawn from.
                const Box place = box_of(t.box);
                const double left = t.align == CornerText::Align::Left ? place.left
                                    : t.align == CornerText::Align::Right
                                        ? place.right - wide
                                        : t.box.centre_x() - wide / 2;
                const Box ink{left, t.box.centre_y() - t.size / 2, left + wide,
                              t.box.centre_y() + t.size / 2};
                EXPECT_GE(ink.left, place.left - 0.5)
                    << t.line << " " << str(ink) << " in " << str(place);
                EXPECT_LE(ink.right, place.right + 0.5)
                    << t.line << " " << str(ink) << " in " << str(place);
                EXPECT_GE(ink.left, card.left) << t.line;
                EXPECT_LE(ink.right, card.right) << t.line;
                if (t.scrolls) {
                    // The list's lines lie in its place once it is scrolled to them.
                    const Box body = box_of(c.body);
                    EXPECT_GE(ink.top, body.top) << t.line;
                    EXPECT_LE(ink.bottom, body.bottom + c.max_scroll()) << t.line;
                    EXPECT_LE(ink.right, body.right + 0.5) << t.line;
                } else {
                    EXPECT_GE(ink.top, card.top) << t.line;
                    EXPECT_LE(ink.bottom, card.bottom) << t.line;
                }
                for (const auto& [other, at] : drawn)
                    EXPECT_FALSE(overlap(ink, at)) << "\"" << t.line << "\" " << str(ink)
                                                   << " over \"" << other << "\" " << str(at);
                drawn.emplace_back(t.line, ink);
            }
            // What a finger taps on the page: 48 x 48 at the least, 8 apart, inside the card and
            // clear of every word that is not its own.
            const auto order = parents::corner_focus_order(page);
            for (std::size_t i = 0; i < order.size(); ++i) {
                const Box a = box_of(parents::spot_rect(c, order[i]));
                EXPECT_GE(a.right - a.left, 48) << i;
                EXPECT_GE(a.bottom - a.top, 48) << i;
                EXPECT_TRUE(a.left >= card.left && a.right <= card.right && a.top >= card.top &&
                            a.bottom <= card.bottom)
                    << i << " " << str(a);
                for (std::size_t j = i + 1; j < order.size(); ++j) {
                    const Box b = box_of(parents::spot_rect(c, order[j]));
                    const double apart = std::max(
                        {b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom});
                    EXPECT_GE(apart, 8) << i << " " << str(a) << " and " << j << " " << str(b);
                }
            }
            const auto tab = c.tabs[0];
            corner.pointer(PointerAction::Press, tab.centre_x(), tab.centre_y(), w, h);
            corner.pointer(PointerAction::Release, tab.centre_x(), tab.centre_y(), w, h);
        }
    }
    EXPECT_EQ(said.str(), "");
}

// The Progress page's list is longer than its place on a phone: a drag, the wheel and the keys
// scroll it, no further than its foot, and a tap on a tab still acts.
TEST_F(CornerFit, TheProgressListScrollsByDragWheelAndKeysToItsFoot) {
    parents::ParentsData data(store, game_registry(), content);
    ParentsCorner corner(data, game_registry(), content);
    for (const auto& [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const parents::CornerLayout c = parents::corner_layout(w, h);
        corner.open();
        corner.key(SDLK_DOWN, false, w, h);
        EXPECT_EQ(corner.scroll(), 0) << "the settings do not scroll";
        corner.pointer(PointerAction::Press, c.tabs[1].centre_x(), c.tabs[1].centre_y(), w, h);
        corner.pointer(PointerAction::Release, c.tabs[1].centre_x(), c.tabs[1].centre_y(), w, h);
        ASSERT_EQ(corner.page(), CornerPage::Progress);
        if (c.max_scroll() == 0) continue;
        const double x = c.body.centre_x(), y = c.body.y + c.body.height * 0.8;
        corner.pointer(PointerAction::Press, x, y, w, h);
        corner.pointer(PointerAction::Move, x, y - 100, w, h);
        corner.pointer(PointerAction::Release, x, y - 100, w, h);
        EXPECT_NEAR(corner.scroll(), std::min(100.0, c.max_scroll()), 1e-9);
        corner.wheel(-100, w, h);
        EXPECT_EQ(corner.scroll(), c.max_scroll()) << "no further than the list's foot";
        corner.key(SDLK_HOME, false, w, h);
        EXPECT_EQ(corner.scroll(), 0);
        corner.key(SDLK_PAGEDOWN, false, w, h);
        EXPECT_GT(corner.scroll(), 0);
        corner.key(SDLK_END, false, w, h);
        EXPECT_EQ(corner.scroll(), c.max_scroll());
        corner.pointer(PointerAction::Press, c.tabs[0].centre_x(), c.tabs[0].centre_y(), w, h);
        corner.pointer(PointerAction::Release, c.tabs[0].centre_x(), c.tabs[0].centre_y(), w, h);
        EXPECT_EQ(corner.page(), CornerPage::Settings);
        EXPECT_EQ(corner.scroll(), 0);
    }
    // On a phone held sideways the list is longer than the card.
    EXPECT_GT(parents::corner_layout(915, 412).max_scroll(), 0);
}

}  // namespace
}  // namespace tb::desktop
