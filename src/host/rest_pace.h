// When a front end may stop asking the display for every refresh. A browser spends most of a
// slow phone's time on each refresh it is asked for, even one that draws nothing; a room whose
// picture has not changed for a while is at rest, and while it rests the game's frames are run
// a few at a time from a timer instead (every frame still runs). The first changed picture, a touch
// or anything else the page must show at once ends the rest, and refreshes are asked for again.
#pragma once

namespace tb::host {

class RestPace {
  public:
    // A picture unchanged for this many refreshes is at rest (half a second at 60 a second).
    static constexpr int kStillRefreshes = 30;
    // Resting, the game wakes every this many frames' time (a fifth of a second at 60 a second):
    // each wake costs a slow phone a few milliseconds whatever it does.
    static constexpr int kWakeFrames = 12;

    // After each refresh or wake: whether it drew a new picture.
    void after(bool drew) {
        if (drew) {
            wake();
        } else if (m_still < kStillRefreshes) {
            ++m_still;
        }
    }
    // Something must be seen at once (a touch, a picture come in, the game back in view).
    void wake() { m_still = 0; }
    bool resting() const { return m_still >= kStillRefreshes; }
    // Milliseconds between wakes at this room speed (frames a second).
    static double wake_ms(int room_speed) {
        return 1000.0 * kWakeFrames / (room_speed > 0 ? room_speed : 60);
    }

  private:
    int m_still = 0;
};

}  // namespace tb::host
