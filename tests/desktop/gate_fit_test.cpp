// Every line the desktop's parental gate draws fits its card at every window size, the lock's
// words too, and stays large enough to read; the title keeps clear of the close control.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_support.h"
#include "gate_view.h"
#include "log.h"

namespace tb::desktop {
namespace {

using parents::LeaveAction;
using parents::ParentalGate;

// The lines of a gate asking and locked, the lock growing from a minute to a day.
std::vector<std::pair<std::string, std::string>> gate_lines() {
    std::vector<std::pair<std::string, std::string>> lines;
    ParentalGate gate(5);
    gate.open({LeaveAction::ParentsCorner, {}});
    lines.emplace_back(gate.title(), gate.prompt());
    for (int lock = 0; lock < 12; ++lock) {
        if (!gate.is_up()) gate.open({LeaveAction::OpenUrl, "u"});
        for (int i = 0; i < 3; ++i) {
            gate.type_digit(gate.answer() == 98 ? 8 : 9);
            gate.type_digit(gate.answer() == 98 ? 7 : 8);
            if (gate.stage() != ParentalGate::Stage::Locked)
                lines.emplace_back(gate.title(), gate.prompt());
        }
        lines.emplace_back(gate.title(), gate.prompt());
        gate.tick(gate.locked_seconds() * ParentalGate::kFramesPerSecond - 1);
        lines.emplace_back(gate.title(), gate.prompt());
        gate.tick();
    }
    return lines;
}

TEST(GateFit, EveryLineFitsItsCardAtEverySize) {
    testing_support::SoftwareCanvas canvas(64, 64);
    ASSERT_NE(canvas.renderer, nullptr);
    std::ostringstream said;
    Log log(said);
    TextPainter text(canvas.renderer, kFontFile, log);
    GateView view(canvas.renderer, text);
    const auto lines = gate_lines();
    bool long_lock = false;
    for (const auto& [title, prompt] : lines) long_lock |= title == "Locked for 24 hours";
    EXPECT_TRUE(long_lock) << "the longest lock is among the lines";
    const std::pair<int, int> sizes[] = {{1280, 800}, {1024, 768},  {800, 600}, {480, 800},
                                         {915, 412},  {1366, 1024}, {412, 915}, {1024, 1366}};
    for (const auto& [w, h] : sizes)
        for (const auto shape : {parents::GateShape::Asking, parents::GateShape::Locked}) {
            const parents::GateLayout g = parents::gate_layout(w, h, shape);
            // The card's two lines lie inside it, the locked card's too.
            EXPECT_GE(g.title_y - g.title_size / 2, g.card.y) << w << "x" << h;
            EXPECT_LE(g.prompt_y + g.line_size / 2, g.card.y + g.card.height) << w << "x" << h;
            EXPECT_TRUE(g.card.x >= 0 && g.card.y >= 0 && g.card.x + g.card.width <= w &&
                        g.card.y + g.card.height <= h)
                << w << "x" << h;
            // The title's room ends short of the close control on its row.
            EXPECT_LE(g.card.centre_x() + g.title_width / 2, g.close.x) << w << "x" << h;
            EXPECT_LE(g.line_width, g.card.width);
            for (const auto& [title, prompt] : lines) {
                for (const auto& [line, most, pixels] :
                     {std::tuple{title, g.title_width, g.title_size},
                      std::tuple{prompt, g.line_width, g.line_size}}) {
                    const double size = view.fitted(line, most, pixels);
                    EXPECT_LE(text.width(line, size), most + 2) << line << " at " << w << "x" << h;
                    // Andika is set at 0.8 of the line's height: 16 pixels or more.
                    EXPECT_GE(std::lround(size * 0.8), 16) << line << " at " << w << "x" << h;
                }
            }
        }
    EXPECT_EQ(said.str(), "");
}

// The keys and the close control at a phone's size held either way and a tablet's: 48 x 48 or
// more, 8 or more apart, inside the card. The locked card has only its close control.
TEST(GateFit, EveryKeyTakesAFingerAtPhoneAndTabletSizes) {
    for (const auto& [w, h] : {std::pair{915, 412}, {1366, 1024}, {412, 915}, {1024, 1366}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const parents::GateLayout g = parents::gate_layout(w, h);
        std::vector<host::Rect> targets(g.keys.begin(), g.keys.end());
        targets.push_back(g.close);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const host::Rect& a = targets[i];
            EXPECT_GE(a.width, 48) << i;
            EXPECT_GE(a.height, 48) << i;
            EXPECT_TRUE(a.x >= g.card.x && a.y >= g.card.y &&
                        a.x + a.width <= g.card.x + g.card.width &&
                        a.y + a.height <= g.card.y + g.card.height)
                << i;
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const host::Rect& b = targets[j];
                const double apart = std::max({b.x - (a.x + a.width), a.x - (b.x + b.width),
                                               b.y - (a.y + a.height), a.y - (b.y + b.height)});
                EXPECT_GE(apart, 8) << i << " and " << j;
            }
        }
        const parents::GateLayout locked = parents::gate_layout(w, h, parents::GateShape::Locked);
        for (const host::Rect& k : g.keys)
            EXPECT_EQ(locked.key_at(k.centre_x(), k.centre_y()), parents::ParentalGate::kNowhere);
        EXPECT_EQ(locked.key_at(locked.close.centre_x(), locked.close.centre_y()),
                  parents::ParentalGate::kClose);
        EXPECT_GE(locked.close.width, 48);
        EXPECT_GE(g.card.x, 0);
        EXPECT_LE(g.card.x + g.card.width, w);
        EXPECT_GE(g.card.y, 0);
        EXPECT_LE(g.card.y + g.card.height, h);
    }
}

}  // namespace
}  // namespace tb::desktop
