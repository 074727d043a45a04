// Every line the desktop's parental gate draws fits its card at every window size, the lock's
// words too, and stays large enough to read; the title keeps clear of the close control.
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
    const std::pair<int, int> sizes[] = {{1280, 800}, {1024, 768}, {800, 600},
                                         {480, 800},  {915, 412},  {1366, 1024}};
    for (const auto& [w, h] : sizes) {
        const parents::GateLayout g = parents::gate_layout(w, h);
        // The title's room ends short of the close control on its row.
        EXPECT_LE(g.card.centre_x() + g.title_width / 2, g.close.x) << w << "x" << h;
        EXPECT_LE(g.line_width, g.card.width);
        for (const auto& [title, prompt] : lines) {
            for (const auto& [line, most, pixels] :
                 {std::tuple{title, g.title_width, g.title_size},
                  std::tuple{prompt, g.line_width, g.line_size}}) {
                const double size = view.fitted(line, most, pixels);
                EXPECT_LE(text.width(line, size), most + 2) << line << " at " << w << "x" << h;
                EXPECT_GE(size, 16) << line << " at " << w << "x" << h;
            }
        }
    }
    EXPECT_EQ(said.str(), "");
}

}  // namespace
}  // namespace tb::desktop
