// The fixed step of a front end's frame loop: game frames run at the room speed out of real
// time, whatever the display's refresh rate. A display faster than the room speed draws some
// frames without running the game; a slow draw is caught up by running several game frames
// before the next one, up to a bound, beyond which the time is let go (after a stall or a
// hidden page the game goes on where it was instead of racing). The front end measures the
// time; the game itself never reads a clock.
#pragma once

namespace tb::host {

class FrameClock {
  public:
    static constexpr int kMaxFramesPerDraw = 5;

    // `slack`: time within which a frame counts as due, so that a display running at the room
    // speed runs one game frame per refresh despite jitter in its timing. The desktop's timer
    // is fine (0.5 ms); a browser's refresh times are coarser (2 ms).
    explicit constexpr FrameClock(double slack = 0.0005) : m_slack(slack) {}

    double slack() const { return m_slack; }
    // Real time has passed since the last call (seconds): returns how many game frames to run
    // now, 0 to kMaxFramesPerDraw.
    int frames_due(double elapsed, int room_speed);
    // Seconds until the next game frame is due.
    double until_next(int room_speed) const;
    // Forgets the time not yet turned into frames (when the page comes back into view).
    void reset() { m_residual = 0; }

  private:
    double m_slack;
    double m_residual = 0;  // real time not yet turned into game frames
};

}  // namespace tb::host
