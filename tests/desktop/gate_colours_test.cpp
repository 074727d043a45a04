// Every text the desktop's parental gate draws can be read: a contrast of at least 4.5:1 with
// what it is drawn on; a see-through background is taken over the lightest and the darkest
// game beneath it.
#include <gtest/gtest.h>

#include "gate_view.h"
#include "parents/contrast.h"

namespace tb::desktop {
namespace {

parents::Rgb rgb(SDL_Color c) {
    return {double(c.r), double(c.g), double(c.b)};
}

TEST(GateColours, EveryTextOnTheGateHasAContrastOfAtLeastFourAndAHalf) {
    for (const TextOn& pair : kGateTexts) {
        for (const parents::Rgb game : {parents::Rgb{255, 255, 255}, parents::Rgb{0, 0, 0}}) {
            const parents::Rgb back = parents::over(rgb(pair.back), pair.back.a / 255.0, game);
            const double ratio = parents::contrast_ratio(rgb(pair.text), back);
            EXPECT_GE(ratio, parents::kReadableContrast)
                << "text " << int(pair.text.r) << "," << int(pair.text.g) << "," << int(pair.text.b)
                << " on " << int(pair.back.r) << "," << int(pair.back.g) << "," << int(pair.back.b)
                << " (alpha " << int(pair.back.a) << ")";
        }
    }
}

}  // namespace
}  // namespace tb::desktop
