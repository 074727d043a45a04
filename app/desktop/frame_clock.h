// The fixed step of the frame loop: game frames run at the room speed out of real time,
// whatever the display's refresh rate. A display faster than the room speed draws some frames
// without running the game; a slow draw is caught up by running several game frames before the
// next one, up to a bound, beyond which the time is let go (after a stall the game goes on
// where it was instead of racing).
#pragma once

namespace tb::desktop {

class FrameClock {
  public:
    static constexpr int kMaxFramesPerDraw = 5;
    // Time within which a frame counts as due, so that a display running at the room speed
    // runs one game frame per refresh despite jitter in its timing.
    static constexpr double kSlack = 0.0005;

    // Real time has passed since the last call (seconds): returns how many game frames to run
    // now, 0 to kMaxFramesPerDraw.
    int frames_due(double elapsed, int room_speed);
    // Seconds until the next game frame is due.
    double until_next(int room_speed) const;

  private:
    double m_residual = 0;  // real time not yet turned into game frames
};

}  // namespace tb::desktop
