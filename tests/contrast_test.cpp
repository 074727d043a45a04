// The contrast ratio against the figures the readability guidelines give for known pairs.
#include <gtest/gtest.h>

#include <vector>

#include "parents/contrast.h"

namespace tb::test {
namespace {

using parents::Rgb;

TEST(Contrast, GivesTheKnownRatiosOfKnownPairs) {
    struct Case {
        Rgb text, back;
        double ratio;
    };
    const std::vector<Case> cases{
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},  // either way round
        {{119, 119, 119}, {119, 119, 119}, 1.0},
        {{118, 118, 118}, {255, 255, 255}, 4.54},  // the lightest grey readable on white
        {{119, 119, 119}, {255, 255, 255}, 4.48},  // one step lighter is not
        {{255, 0, 0}, {255, 255, 255}, 4.0},
        {{0, 0, 255}, {255, 255, 255}, 8.59},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(parents::contrast_ratio(c.text, c.back), c.ratio, 0.01)
            << c.text.red << "," << c.text.green << "," << c.text.blue;
    EXPECT_LT(parents::contrast_ratio({119, 119, 119}, {255, 255, 255}),
              parents::kReadableContrast);
}

TEST(Contrast, LaysASeeThroughColourOverAnother) {
    const Rgb half = parents::over({0, 0, 0}, 0.5, {255, 255, 255});
    EXPECT_DOUBLE_EQ(half.red, 127.5);
    const Rgb opaque = parents::over({10, 20, 30}, 1, {255, 255, 255});
    EXPECT_DOUBLE_EQ(opaque.green, 20);
    const Rgb clear = parents::over({10, 20, 30}, 0, {200, 100, 50});
    EXPECT_DOUBLE_EQ(clear.blue, 50);
}

}  // namespace
}  // namespace tb::test
