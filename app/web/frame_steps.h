// The fixed step of the web game's frame loop. The browser calls back once per display refresh
// (requestAnimationFrame) at whatever rate the display has; game frames run at the room speed
// out of the real time that has passed. A display faster than the room speed draws some
// refreshes without running the game; a slow refresh is caught up by running several frames,
// at most kMaxFramesPerDraw, beyond which the time is let go: after a stall (a hidden tab, a
// busy phone) the game goes on where it was instead of racing.
#pragma once

namespace tb::web {

class FrameSteps {
  public:
    static constexpr int kMaxFramesPerDraw = 5;
    // Time within which a frame counts as due, so that a display running at the room speed
    // runs one game frame per refresh despite jitter in its timing.
    static constexpr double kSlack = 0.002;

    // Real time has passed since the last call (seconds): how many game frames to run now.
    int due(double elapsed, int room_speed);
    // Forgets the time not yet turned into frames (when the page comes back into view).
    void reset() { m_residual = 0; }

  private:
    double m_residual = 0;
};

}  // namespace tb::web
