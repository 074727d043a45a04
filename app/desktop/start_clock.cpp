#include "start_clock.h"

#include <cmath>

namespace tb::desktop {

void StartClock::mark(std::string step) {
    const auto now = std::chrono::steady_clock::now();
    m_steps.push_back(
        {std::move(step), std::chrono::duration<double, std::milli>(now - m_last).count()});
    m_last = now;
}

std::string StartClock::told() const {
    std::string out;
    for (const Step& s : m_steps) {
        if (!out.empty()) out += ", ";
        out += s.name + " " + std::to_string(static_cast<int>(std::lround(s.ms))) + " ms";
    }
    return out;
}

}  // namespace tb::desktop
