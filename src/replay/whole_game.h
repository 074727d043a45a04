// The whole game autoplayed: every activity in the order of the main menu, each from its first
// room through each of its rooms (the autoplay child answers, autoplay.h) until it wraps back to
// its first room; then the next activity; after the last one the game ends. An activity that
// does not wrap within a bound of frames (400 a room, and one room more) is left for the next.
// It is how a front end is measured over everything the game shows and says.
#pragma once

#include <cstddef>
#include <cstdint>

#include "replay/autoplay.h"

namespace tb::replay {

class WholeGame final : public InputSource {
  public:
    void before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) override;

    // How many activities were played to their end (wrapped back to their first room).
    std::size_t played_through() const { return m_played_through; }

  private:
    void begin_next(Game& game);

    std::size_t m_run = 0;  // the activity being played, in kActivityRuns
    bool m_started = false;
    int m_first = -1, m_rooms = 0, m_at = -1, m_entered = 0;
    std::uint64_t m_frames = 0;
    std::size_t m_played_through = 0;
    Autoplay m_child;
};

}  // namespace tb::replay
