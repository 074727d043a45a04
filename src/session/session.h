// One session of the game, as every front end runs it (the desktop, the web page and the replay
// driver): the game, what watches it, the platform its calls go to (traced when a trace is
// kept), the pointer events waiting for the next frame, the local ad SDK's results, the
// parental gate's count of frames and the cover. Each front end calls step() from its own
// clock: the desktop's frame clock, the page's refreshes, the replay driver's loop.
//
// One frame step, in this order:
//   1. The results the local ad SDK has due by this frame are queued as Ad events.
//   2. The cover is told whether something covers the game (the parental gate or the ad card):
//      while it does, the game is not heard; its frame runs as ever.
//   3. The input of a script or a driver for this frame: its pointer and Ad events (after the
//      SDK's), the orientation and what the scripted SDK answers.
//   4. The pointer events the front end gathered since the last frame, in order.
//   5. The game runs its frame (runtime/game.h).
//   6. The parental gate's lock counts the frame: it is counted in the game's frames.
// What a front end does between frames (a screenshot, a new game once the page's game has
// ended, telling the page its room) comes after the step, in the front end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ads/local_sdk.h"
#include "host/observers.h"
#include "parents/parental_gate.h"
#include "runtime/game.h"
#include "session/traced_platform.h"

namespace tb::session {

struct SessionParts {
    const Registry& registry;
    const Content& content;
    // What carries out the game's calls and answers them: sound, the system, the ad SDK.
    Platform services;
    // Where every call also goes, when a trace is kept beside the services (the desktop's
    // recorder), and which of the two answers the orientation. Without one the game calls the
    // services alone.
    std::optional<Platform> trace = std::nullopt;
    OrientationFrom orientation = OrientationFrom::Services;
    // What watches the game, told in this order (null ones are left out).
    std::vector<Observer*> watchers = {};
    // The local ad SDK whose results the session hands to the game; null: none.
    ads::LocalAdSdk* local_ads = nullptr;
    // The parental gate whose lock counts the game's frames; null: none.
    parents::ParentalGate* gate = nullptr;
    // Told before each frame whether something covers the game; empty: nobody is told.
    std::function<void(bool covered)> cover = {};
    // A script's or a driver's input for the frame about to run; empty: none.
    std::function<void(Game&, std::uint64_t frame)> input = {};
};

class Session {
  public:
    explicit Session(SessionParts parts);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A new game in place of the last, with the same platform and watchers, not yet started:
    // the front end gives it what it keeps for the player (the say-again wait), then starts it
    // (Game::start).
    Game& new_game(std::uint64_t seed);
    bool has_game() const { return m_game != nullptr; }
    Game& game() { return *m_game; }
    const Game& game() const { return *m_game; }

    // A pointer event for the next frame, in room coordinates. Moves between two frames come to
    // one: the last place counts. False when the event took the place of the move waiting.
    bool pointer(PointerEvent event);
    // Whether the parental gate or the ad card covers the game.
    bool covered() const;
    // One frame step (above). A front end stops stepping once the game has ended.
    void step();

  private:
    SessionParts m_parts;
    std::optional<TracedPlatform> m_traced;
    host::Observers m_observers;
    std::unique_ptr<Game> m_game;
    std::vector<PointerEvent> m_pending;
};

}  // namespace tb::session
