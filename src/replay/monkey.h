// Monkey play: the game played by a small child who taps everywhere, fast, with several fingers,
// while the ad network answers whatever it likes. After every frame the rules the game must keep
// whatever it is fed are checked, and the first one broken ends the run with the frame, the room
// and the rule.
//
// The rules (InvariantChecker):
//   - one room change at most per frame (a go-to, restart or end);
//   - a piece that is not held stands on its start position once the Steps of a frame are done.
//     This and the wiggle rule are checked when the Steps are done (Observer::steps_done), before
//     the frame's room change: after the frame, a room change would have put fresh pieces at
//     their starts and hidden what the old room's pieces did in it;
//   - a wiggle that has ended (`wiggle` false, `wiggles` 0) leaves both scales at exactly 1, also
//     in the instance that removed itself in that Step; the say-again button, which wiggles
//     anew at every tap, rests at scale 1 between its wiggles;
//   - no timer fires for an instance that has been removed, or that went with its room;
//   - a room holds no more instances than its content can lead to: each placement, plus one more
//     for each placement whose Destroy handler leaves something in its place (a shadow its dummy,
//     the sleeping character the waking one), plus the instances that live on across rooms. The
//     celebrations are not counted there, since every Release of a piece on a completed board adds
//     one: instead none may stand for more than 90 frames, by when it has changed the room and so
//     taken every other celebration of the room with it;
//   - no sound plays that the content's sound list does not hold.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace tb::replay {

// What the checker saw the game do, counted.
struct CheckerCounts {
    std::uint64_t room_changes = 0, celebrations = 0, removals = 0, timers = 0, sounds = 0;
};

struct Violation {
    std::uint64_t frame = 0;       // the monkey's frame, counted over the whole run
    std::uint64_t game_frame = 0;  // the frame of the game that was running (it may have restarted)
    std::string room;
    std::string rule;    // which rule, in a few words
    std::string detail;  // what was seen
};

// Watches a game and checks the rules. It stands between the game and its real observer and
// audio (the trace), passing everything on.
class InvariantChecker final : public Observer, public Audio {
  public:
    InvariantChecker(const Registry& registry, const Content& content, Observer& next,
                     Audio& next_audio);

    // A new game starts (ids count from 1 again).
    void attach(const Game& game);
    // Called before each frame runs, with the monkey's frame number.
    void begin_frame(std::uint64_t frame);

    const std::optional<Violation>& violation() const { return m_violation; }
    // How often each room (by place in the order) was entered, restarts included.
    const std::vector<std::uint64_t>& visits() const { return m_visits; }
    const CheckerCounts& seen() const { return m_seen; }

    // Observer
    void room_entered(const Game& game) override;
    void room_restarted(const Game& game) override;
    void game_ended(const Game& game) override;
    void instance_created(const Game& game, const Instance& inst) override;
    void instance_removed(const Game& game, const Instance& inst) override;
    void steps_done(const Game& game) override;
    void timer_firing(const Game& game, const Instance& inst, int timer) override;
    // Audio
    void play(SoundId sound, int priority) override;
    void stop(SoundId sound) override { m_next_audio.stop(sound); }

  private:
    void fail(const char* rule, std::string detail);
    void room_changed(const Game& game);
    std::string name_of(const Instance& inst) const;

    const Registry& m_registry;
    Observer& m_next;
    Audio& m_next_audio;
    const Game* m_game = nullptr;

    std::vector<bool> m_is_piece;      // by object
    std::vector<bool> m_has_destroy;   // by object
    std::vector<bool> m_sound_listed;  // by sound
    std::optional<KindId> m_celebration;

    std::uint64_t m_frame = 0;
    int m_room_changes = 0;   // in the current frame
    std::size_t m_bound = 0;  // instances the current room can hold, celebrations aside
    std::optional<std::uint64_t> m_first_celebration;  // game frame, in the current room
    // Removed instances: every id below m_floor but the survivors went with an earlier room;
    // m_removed holds those removed one by one since.
    InstanceId m_max_seen = 0;
    InstanceId m_floor = 0;
    std::vector<InstanceId> m_survivors;
    std::vector<InstanceId> m_removed;

    std::vector<std::uint64_t> m_visits;
    CheckerCounts m_seen;
    std::optional<Violation> m_violation;
};

struct MonkeyOptions {
    std::uint64_t frames = 200000;
    std::uint64_t seed = 1;
    bool trace = false;     // write the whole trace
    bool ad_events = true;  // invent Ad events and SDK answers (off when a real SDK answers)
    int jump_every = 330;   // on average, frames between two jumps to another room (0: never)
};

// What the monkey does with its fingers and the ad network, counted.
struct MonkeyCounts {
    std::uint64_t taps = 0, drags = 0, matches = 0, slides = 0, stray_releases = 0, holds = 0;
    std::uint64_t bursts = 0, ad_events = 0, untyped_ad_events = 0, orientations = 0;
    std::uint64_t sdk_answers = 0, jumps = 0, waits = 0, sweeps = 0;
};

class Monkey final : public InputSource {
  public:
    explicit Monkey(const MonkeyOptions& options);
    void before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) override;
    const MonkeyCounts& counts() const { return m_counts; }

  private:
    enum class Gesture : std::uint8_t { Idle, Holding };

    // A uniform index from 0 to n - 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(m_random.below(n)); }
    double uniform(double low, double high);
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
    void act(Game& game, TraceRecorder& platform);
    void start_hold(Game& game, double x, double y, double to_x, double to_y, bool slide_off);
    void burst(Game& game);
    void ad_event(Game& game);
    void jump(Game& game);
    std::pair<double, double> random_point(const Game& game);

    MonkeyOptions m_options;
    Random m_random;
    MonkeyCounts m_counts;

    Gesture m_gesture = Gesture::Idle;
    int m_wait = 0;
    int m_hold_left = 0;
    double m_x = 0, m_y = 0, m_to_x = 0, m_to_y = 0;
    bool m_slide_off = false;  // the held finger comes up somewhere else

    std::uint64_t m_next_jump = 0;
    std::vector<int> m_room_order;  // the rooms still to jump to in this round, shuffled
};

struct MonkeyReport {
    std::uint64_t frames = 0;           // frames played
    std::uint64_t launches = 0;         // games started (the game is started again after it ends)
    std::vector<std::uint64_t> visits;  // room entries by place in the room order
    MonkeyCounts counts;
    CheckerCounts seen;
    std::optional<Violation> violation;

    std::size_t rooms_visited() const;
};

// Plays options.frames frames of monkey play over the whole game from its first room, starting
// the game again whenever it ends. Stops at the first broken rule. With options.trace the trace
// goes to `trace`.
MonkeyReport run_monkey(const Registry& registry, const Content& content,
                        const MonkeyOptions& options, std::ostream& trace);

}  // namespace tb::replay
