// tb_gate_answer SEED WIDTHxHEIGHT [CLOSED]: where, in a window of that many pixels, the
// parental gate's keys for its two numbers lie, digit by digit ("digit X Y"), and how many
// presses of Tab reach each from where the focus is ("tabs N"), when the desktop game was started
// with --seed SEED and the gate was put up and closed CLOSED times before. For the test that
// passes the gate with real mouse and keyboard input.
#include <cstdio>
#include <string>

#include "parents/gate_layout.h"
#include "parents/parental_gate.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if ((argc != 3 && argc != 4) || std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: tb_gate_answer SEED WIDTHxHEIGHT [CLOSED]\n");
        return 2;
    }
    using tb::parents::ParentalGate;
    // As the desktop seeds it.
    ParentalGate gate(std::stoull(argv[1]));
    for (int i = argc == 4 ? std::stoi(argv[3]) : 0; i > 0; --i) {
        gate.open({tb::parents::LeaveAction::Share, ""});
        gate.close();
    }
    gate.open({tb::parents::LeaveAction::Share, ""});
    const tb::parents::GateLayout g = tb::parents::gate_layout(w, h);
    auto centre = [&](int digit) {
        for (int k = 0; k < ParentalGate::kKeys; ++k)
            if (gate.digit_at(k) == digit) {
                const tb::host::Rect& r = g.keys[static_cast<std::size_t>(k)];
                return std::to_string(static_cast<int>(r.centre_x())) + " " +
                       std::to_string(static_cast<int>(r.centre_y()));
            }
        return std::string("? ?");
    };
    auto choose = [&](int digit) {
        std::printf("digit %s\n", centre(digit).c_str());
        int tabs = 0;
        while (gate.focused() == ParentalGate::kClose || gate.digit_at(gate.focused()) != digit) {
            gate.move_focus(ParentalGate::Direction::Forward);
            ++tabs;
        }
        std::printf("tabs %d\n", tabs);
        gate.choose_focused();
    };
    for (int stage = 1; stage <= 2; ++stage) {
        const int n = gate.answer();
        choose(n / 10);
        choose(n % 10);
    }
    return 0;
}
