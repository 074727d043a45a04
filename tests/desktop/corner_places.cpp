// tb_corner_places WIDTHxHEIGHT: where, in a window of that many pixels, the parents' corner's
// parts lie, one a line: "close X Y", "tab PAGE X Y", "choice ROW CHOICE X Y" (their centres),
// "bar ACTIVITY X Y" (a point a tenth of the way into the bar); and the keyboard's order round
// the Settings page: "focus INDEX tab PAGE", "focus INDEX choice ROW CHOICE", "focus INDEX
// close". For the test that plays the desktop game with real input and looks at the corner.
#include <cstdio>
#include <string>

#include "parents/corner.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: tb_corner_places WIDTHxHEIGHT\n");
        return 2;
    }
    const tb::parents::CornerLayout c = tb::parents::corner_layout(w, h);
    auto at = [](const tb::host::Rect& r) {
        return std::to_string(static_cast<int>(r.centre_x())) + " " +
               std::to_string(static_cast<int>(r.centre_y()));
    };
    std::printf("close %s\n", at(c.close).c_str());
    for (std::size_t t = 0; t < c.tabs.size(); ++t)
        std::printf("tab %zu %s\n", t, at(c.tabs[t]).c_str());
    for (std::size_t r = 0; r < c.choices.size(); ++r)
        for (std::size_t k = 0; k < c.choices[r].size(); ++k)
            std::printf("choice %zu %zu %s\n", r, k, at(c.choices[r][k]).c_str());
    // The keyboard's order on the Settings page: "focus INDEX" and the part.
    const auto order = tb::parents::corner_focus_order(tb::parents::CornerPage::Settings);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& f = order[i];
        using Kind = tb::parents::CornerSpot::Kind;
        if (f.kind == Kind::Tab) std::printf("focus %zu tab %d\n", i, f.index);
        if (f.kind == Kind::Choice) std::printf("focus %zu choice %d %d\n", i, f.index, f.choice);
        if (f.kind == Kind::Close) std::printf("focus %zu close\n", i);
    }
    for (std::size_t a = 0; a < c.bars.size(); ++a)
        std::printf("bar %zu %d %d\n", a, static_cast<int>(c.bars[a].x + c.bars[a].width / 10),
                    static_cast<int>(c.bars[a].centre_y()));
    return 0;
}
