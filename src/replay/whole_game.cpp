#include "replay/whole_game.h"

#include "flow/activity_runs.h"

namespace tb::replay {

void WholeGame::begin_next(Game& game) {
    const auto& runs = flow::kActivityRuns;
    while (m_run < runs.size()) {
        const int first = game.content().room_index(runs[m_run].first_room);
        const int last = game.content().room_index(runs[m_run].last_room);
        if (first >= 0 && last >= first) {
            m_first = first;
            m_rooms = last - first + 1;
            m_at = -1;
            m_entered = 0;
            m_frames = 0;
            m_child = Autoplay{};
            game.go_to_index(first);
            return;
        }
        ++m_run;  // content without this activity
    }
    game.end_game();
}

void WholeGame::before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) {
    if (!m_started) {
        m_started = true;
        begin_next(game);
        return;
    }
    if (m_run >= flow::kActivityRuns.size()) return;  // the end is asked for
    if (game.room_index() != m_at) {
        m_at = game.room_index();
        ++m_entered;
    }
    const bool wrapped = m_entered > m_rooms && m_at == m_first;
    // The most frames a room of the run may take (a long letter traced at autoplay's pace,
    // what it is for said, and the celebration).
    const auto limit = static_cast<std::uint64_t>(m_rooms + 1) * 600;
    if (wrapped || ++m_frames > limit) {
        if (wrapped) ++m_played_through;
        ++m_run;
        begin_next(game);
        return;
    }
    m_child.before_frame(game, platform, frame);
}

}  // namespace tb::replay
