#include "host/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace tb::host {

int FrameClock::frames_due(double elapsed, int room_speed) {
    const double step = 1.0 / std::max(1, room_speed);
    m_residual += std::max(0.0, elapsed);
    int due = static_cast<int>(std::floor((m_residual + m_slack) / step));
    if (due > kMaxFramesPerDraw) {
        // Too far behind: run the most a draw may take and drop the rest of the backlog, keeping
        // only the part of a frame already under way.
        due = kMaxFramesPerDraw;
        m_residual = std::fmod(m_residual, step) + static_cast<double>(due) * step;
    }
    m_residual -= static_cast<double>(due) * step;
    return due;
}

double FrameClock::until_next(int room_speed) const {
    const double step = 1.0 / std::max(1, room_speed);
    return std::max(0.0, step - m_slack - m_residual);
}

}  // namespace tb::host
