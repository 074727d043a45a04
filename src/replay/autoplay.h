// Autoplay: the game played by a child who always knows the answer. In each room it waits for
// the spoken prompt to finish, then taps the right answer, or drags each piece onto a shadow
// it fits, one after another, or traces a glyph's strokes in order, each from its start dot
// along its points at a child's pace; on the title screen it taps play. Elsewhere (menus) it
// waits.
#pragma once

#include "replay/replay.h"

namespace tb::replay {

class Autoplay final : public InputSource {
  public:
    void before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) override;

  private:
    enum class Step : std::uint8_t { Listen, Act, Drag, Drop, Trace, Wait };

    bool prompt_finished(const Game& game) const;
    bool act(Game& game);

    int m_room = -1;
    Step m_step = Step::Listen;
    int m_quiet = 0;                // frames since the prompt finished
    double m_to_x = 0, m_to_y = 0;  // where the held piece goes
    int m_stroke = 0;               // the stroke being traced
    double m_along = 0;             // how far along it the finger has come
};

}  // namespace tb::replay
