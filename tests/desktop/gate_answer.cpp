// tb_gate_answer SEED WIDTHxHEIGHT: where, in a window of that many pixels, the hold button of
// the parental gate is and where the right answer of its first sum lies, when the desktop game
// was started with --seed SEED. For the test that passes the gate with real mouse input.
#include <cstdio>
#include <random>
#include <string>

#include "parental_gate.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 3 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: tb_gate_answer SEED WIDTHxHEIGHT\n");
        return 2;
    }
    // As the desktop's system seeds it.
    std::mt19937 random(static_cast<std::mt19937::result_type>(std::stoull(argv[1])));
    tb::desktop::ParentalGate gate;
    gate.open({tb::desktop::LeaveAction::Share, ""}, random);
    const tb::desktop::GateLayout g = tb::desktop::gate_layout(w, h);
    auto centre = [](const tb::desktop::Rect& r) {
        return std::to_string(static_cast<int>(r.x + r.width / 2)) + " " +
               std::to_string(static_cast<int>(r.y + r.height / 2));
    };
    for (int i = 0; i < 3; ++i)
        if (gate.choices()[i] == gate.first() + gate.second())
            std::printf("hold %s\nright %s\nwrong %s\n", centre(g.hold).c_str(),
                        centre(g.answers[i]).c_str(), centre(g.answers[(i + 1) % 3]).c_str());
    return 0;
}
