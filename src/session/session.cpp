#include "session/session.h"

#include <utility>

namespace tb::session {

Session::Session(SessionParts parts) : m_parts(std::move(parts)) {
    if (m_parts.trace) m_traced.emplace(m_parts.services, *m_parts.trace, m_parts.orientation);
    for (Observer* watcher : m_parts.watchers) m_observers.add(watcher);
    m_pending.reserve(16);
}

Session::~Session() = default;

Game& Session::new_game(std::uint64_t seed) {
    // The last game goes before the next one comes.
    m_game.reset();
    m_game = std::make_unique<Game>(m_parts.registry, m_parts.content,
                                    m_traced ? m_traced->platform() : m_parts.services, seed,
                                    &m_observers);
    return *m_game;
}

bool Session::pointer(PointerEvent event) {
    if (event.action == PointerAction::Move && !m_pending.empty() &&
        m_pending.back().action == PointerAction::Move) {
        m_pending.back() = event;
        return false;
    }
    m_pending.push_back(event);
    return true;
}

bool Session::covered() const {
    return (m_parts.gate && m_parts.gate->is_up()) ||
           (m_parts.local_ads && m_parts.local_ads->interstitial_showing());
}

void Session::step() {
    Game& game = *m_game;
    const std::uint64_t frame = game.frame() + 1;
    if (m_parts.local_ads)
        for (AdEvent& e : m_parts.local_ads->poll(frame)) game.queue_ad_event(std::move(e));
    if (m_parts.cover) m_parts.cover(covered());
    if (m_parts.input) m_parts.input(game, frame);
    for (const PointerEvent& e : m_pending) game.queue_pointer(e);
    m_pending.clear();
    game.run_frame();
    if (m_parts.gate) m_parts.gate->tick();
}

}  // namespace tb::session
