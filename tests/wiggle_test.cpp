// The wiggle, Step by Step, on its own and through a right answer in a room.
#include <tuple>

#include "flow/wiggle.h"
#include "support.h"

namespace tb::test {
namespace {

// Runs the machine from the given scale after a Release; returns the Step in which the action
// ran, and the scales at the end of each Step.
std::pair<int, std::vector<std::pair<double, double>>> wiggle_from(double scale) {
    Instance inst;
    inst.xscale = inst.yscale = scale;
    flow::wiggle_setup(inst);
    flow::wiggle_start(inst);
    std::vector<std::pair<double, double>> scales;
    for (int step = 1; step <= 1000; ++step) {
        const bool acted = flow::wiggle_step(inst);
        scales.emplace_back(inst.xscale, inst.yscale);
        if (acted) return {step, scales};
    }
    return {-1, scales};
}

TEST(Wiggle, FromRestFollowsTheTwentyStepSequence) {
    // Horizontal and vertical scale at the end of Steps 1 to 20.
    const std::vector<std::pair<double, double>> expected{
        {0.99, 1.01}, {0.98, 1.02}, {0.97, 1.03}, {0.96, 1.04}, {0.96, 1.05},
        {0.97, 1.04}, {0.98, 1.03}, {0.99, 1.02}, {1, 1.01},    {1, 1},
        {1.01, 0.99}, {1.02, 0.98}, {1.03, 0.97}, {1.04, 0.96}, {1.05, 0.96},
        {1.04, 0.97}, {1.03, 0.98}, {1.02, 0.99}, {1.01, 1},    {1, 1}};
    auto [acted_at, scales] = wiggle_from(1);
    EXPECT_EQ(acted_at, 20);
    ASSERT_EQ(scales.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(scales[i].first, expected[i].first, 1e-9) << "Step " << i + 1;
        EXPECT_NEAR(scales[i].second, expected[i].second, 1e-9) << "Step " << i + 1;
    }
    // It ends on exactly 1, not merely close to it.
    EXPECT_EQ(scales.back().first, 1.0);
    EXPECT_EQ(scales.back().second, 1.0);
}

TEST(Wiggle, FromAnotherScaleEndsAtExactlyOne) {
    struct Case {
        double scale;
        int action_step;
    };
    for (const Case c : {Case{1.2, 31}, Case{0.8, 79}, Case{1.0, 20}}) {
        auto [acted_at, scales] = wiggle_from(c.scale);
        EXPECT_EQ(acted_at, c.action_step) << "from scale " << c.scale;
        EXPECT_EQ(scales.back().first, 1.0) << "from scale " << c.scale;
        EXPECT_EQ(scales.back().second, 1.0) << "from scale " << c.scale;
    }
    // From 1.2 the first Step jumps the vertical scale straight to the peak.
    auto [_, from_big] = wiggle_from(1.2);
    EXPECT_NEAR(from_big[0].first, 1.2, 1e-9);
    EXPECT_NEAR(from_big[0].second, 1.05, 1e-9);
    // From 0.8 the vertical scale climbs for 25 Steps while the horizontal one sinks to 0.56.
    auto [__, from_small] = wiggle_from(0.8);
    EXPECT_NEAR(from_small[24].second, 1.05, 1e-9);
    EXPECT_NEAR(from_small[24].first, 0.56, 1e-9);
}

TEST(Wiggle, SpentInstanceActsAtOnceWithoutAnimation) {
    Instance inst;
    flow::wiggle_setup(inst);
    flow::wiggle_start(inst);
    int steps = 0;
    while (!flow::wiggle_step(inst)) ++steps;
    // Spent: `wiggles` is 0. A further Release acts in the very next Step, at scale 1.
    flow::wiggle_start(inst);
    EXPECT_TRUE(flow::wiggle_step(inst));
    EXPECT_EQ(inst.xscale, 1.0);
    EXPECT_EQ(inst.yscale, 1.0);
    // Without a Release nothing happens.
    EXPECT_FALSE(flow::wiggle_step(inst));
}

TEST(Wiggle, SecondReleaseWhileRunningChangesNothing) {
    const std::string content = fixture({{"rm_a", {{"obj_alphabet_main_a", 400, 300}}}});
    replay::ReplayOptions watch;
    watch.watch = {"obj_alphabet_main_a"};
    watch.frames = 25;
    const Trace once = run(content, "1 tap 400 300\n", watch);
    const Trace twice = run(content, "1 tap 400 300\n7 tap 400 300\n", watch);
    EXPECT_EQ(once.frames_of("watch", "xscale"), twice.frames_of("watch", "xscale"));
    EXPECT_EQ(once.frames_of("destroy", "object"), twice.frames_of("destroy", "object"));
    EXPECT_EQ(twice.frames_of("destroy", "object"),
              std::vector<std::string>{"20:obj_alphabet_main_a"});
}

TEST(Wiggle, PressWithoutReleaseStartsNothing) {
    const std::string content = fixture({{"rm_a", {{"obj_alphabet_main_a", 400, 300}}}});
    replay::ReplayOptions watch;
    watch.watch = {"obj_alphabet_main_a"};
    watch.frames = 30;
    // The finger goes down on the answer and slides off before it lifts.
    const Trace t = run(content, "1 press 400 300\n3 move 700 300\n4 release 700 300\n", watch);
    for (const auto& w : t.of("watch")) {
        EXPECT_EQ(w["xscale"], 1);
        EXPECT_EQ(w["yscale"], 1);
    }
    EXPECT_TRUE(t.of("destroy").empty());
}

}  // namespace
}  // namespace tb::test
