// The rules of the tracing rooms' strokes: the built-in strokes keep them, and strokes that
// leave the letter's outline (across its hole, or off it altogether) or leave too much of its
// ink far from any stroke are refused, naming the room and the stroke.
#include <cmath>
#include <filesystem>

#include "support.h"
#include "validate/trace_rules.h"

namespace tb::test {
namespace {

std::vector<std::string> problems_with(const std::vector<TraceStroke>& strokes) {
    // The room of the letter A alone is checked, with the strokes given.
    Content c = builtin_content();
    for (Room& r : c.rooms)
        if (r.name != "rm_trace_upper_a") r.tracer = -1;
    Room& room = c.rooms[static_cast<std::size_t>(c.room_index("rm_trace_upper_a"))];
    room.strokes = strokes;
    const auto dir = std::filesystem::path(builtin_content_path()).parent_path();
    return validate::check_trace_rules(game_registry(), c, dir.string());
}

TEST(TraceRules, TheBuiltInStrokesKeepEveryRule) {
    const auto dir = std::filesystem::path(builtin_content_path()).parent_path();
    for (const auto& p : validate::check_trace_rules(game_registry(), builtin_content(), dir))
        ADD_FAILURE() << p;
}

TEST(TraceRules, StrokesThatLeaveTheOutlineOrMissTheInkAreRefused) {
    const Room& a =
        builtin_content()
            .rooms[static_cast<std::size_t>(builtin_content().room_index("rm_trace_upper_a"))];
    ASSERT_EQ(a.strokes.size(), 3u);
    const TraceStroke left = a.strokes[0], right = a.strokes[1], bar = a.strokes[2];
    // Across the hole above the bar: from the left leg to the right leg halfway between the
    // letter's top and its bar.
    const double half = (left.front().y + bar.front().y) / 2;
    auto at_height = [&](const TraceStroke& leg) {
        TracePoint best = leg.front();
        for (const TracePoint& p : leg)
            if (std::abs(p.y - half) < std::abs(best.y - half)) best = p;
        return best;
    };
    const TraceStroke across = {at_height(left), at_height(right)};
    // The bar drawn on past the right leg, out to the room's right edge.
    TraceStroke long_bar = bar;
    long_bar.push_back({1270, bar.back().y});
    const TraceStroke off_letter = {{40, 300}, {40, 600}};
    struct Case {
        const char* what;
        std::vector<TraceStroke> strokes;
        std::vector<std::string> expected;  // a piece of each problem, in order
    };
    const Case cases[] = {
        {"the built-in strokes", {left, right, bar}, {}},
        {"a stroke across the hole above the bar",
         {left, right, across},
         {"room rm_trace_upper_a: stroke 3 leaves the glyph's outline at"}},
        {"a bar that runs on off the letter",
         {left, right, long_bar},
         {"stroke 3 leaves the glyph's outline at"}},
        {"one leg alone", {left}, {"room rm_trace_upper_a: the strokes cover"}},
        {"the bar alone", {bar}, {"the strokes cover"}},
        {"a stroke off the letter and the bar alone",
         {off_letter, bar},
         {"stroke 1 leaves the glyph's outline at (40, 300)", "the strokes cover"}},
    };
    for (const Case& c : cases) {
        const auto problems = problems_with(c.strokes);
        ASSERT_EQ(problems.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos)
                << c.what << ": " << problems[i];
    }
}

}  // namespace
}  // namespace tb::test
