// tb_gate_answer SEED WIDTHxHEIGHT: where, in a window of that many pixels, the parental gate's
// keys for its two numbers lie, digit by digit, when the desktop game was started with --seed
// SEED. For the test that passes the gate with real mouse input.
#include <cstdio>
#include <string>

#include "frontend/gate_layout.h"
#include "frontend/parental_gate.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 3 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: tb_gate_answer SEED WIDTHxHEIGHT\n");
        return 2;
    }
    using tb::frontend::ParentalGate;
    // As the desktop seeds it.
    ParentalGate gate(std::stoull(argv[1]));
    gate.open({tb::frontend::LeaveAction::Share, ""}, 0);
    const tb::frontend::GateLayout g = tb::frontend::gate_layout(w, h);
    auto centre = [&](int digit) {
        for (int k = 0; k < ParentalGate::kKeys; ++k)
            if (gate.digit_at(k) == digit) {
                const tb::frontend::Rect& r = g.keys[static_cast<std::size_t>(k)];
                return std::to_string(static_cast<int>(r.centre_x())) + " " +
                       std::to_string(static_cast<int>(r.centre_y()));
            }
        return std::string("? ?");
    };
    for (int stage = 1; stage <= 2; ++stage) {
        const int n = gate.answer();
        std::printf("digit %s\n", centre(n / 10).c_str());
        gate.type_digit(n / 10, 0);
        std::printf("digit %s\n", centre(n % 10).c_str());
        gate.type_digit(n % 10, 0);
    }
    return 0;
}
