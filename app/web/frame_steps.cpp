#include "frame_steps.h"

#include <algorithm>
#include <cmath>

namespace tb::web {

int FrameSteps::due(double elapsed, int room_speed) {
    const double step = 1.0 / std::max(1, room_speed);
    m_residual += std::max(0.0, elapsed);
    int frames = static_cast<int>(std::floor((m_residual + kSlack) / step));
    if (frames > kMaxFramesPerDraw) {
        // Too far behind: run the most a refresh may take and drop the rest of the backlog,
        // keeping only the part of a frame already under way.
        frames = kMaxFramesPerDraw;
        m_residual = std::fmod(m_residual, step) + static_cast<double>(frames) * step;
    }
    m_residual -= static_cast<double>(frames) * step;
    return frames;
}

}  // namespace tb::web
