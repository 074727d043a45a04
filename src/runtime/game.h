// The runtime: one room at a time, its instances, and the frame loop.
//
// One frame, in this order:
//   1. Ad events queued since the last frame go to every instance that handles them.
//   2. Timers that have counted down fire (instances in creation order, Timer 0 to 2).
//   3. Pointer events queued for this frame, in order: each moves the pointer, then Press or
//      Release goes to every instance under the pointer, whatever its depth, in creation
//      order; after a Press, Global press goes to every instance whose object handles it,
//      wherever the pointer is, in creation order; then Pointer leave goes to each instance
//      the pointer has left.
//   4. Every instance runs its Step (those that existed when the Steps began).
//   5. Outside room goes to every instance that lies wholly outside the room; sprite
//      animations advance.
//   6. A room change asked for during the frame takes effect.
// Drawing reads draw_list() after the frame.
//
// Room changes: the first request of a frame wins (a go-to, next, previous, restart or end);
// later requests in the same frame are ignored. A request for a room the content does not
// hold, for the room after the last or before the first, is ignored: the game stays where it is.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "runtime/content.h"
#include "runtime/instance.h"
#include "runtime/object_kind.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/registry.h"

namespace tb {

enum class PointerAction : std::uint8_t { Move, Press, Release };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    double x = 0, y = 0;
};

// What the runtime tells a watcher (the replay trace, tests). Content clean-up on leaving
// a room is not reported; instances the game creates or removes are.
class Observer {
  public:
    virtual ~Observer() = default;
    virtual void room_entered(const Game&) {}
    virtual void room_restarted(const Game&) {}
    virtual void game_ended(const Game&) {}
    virtual void instance_created(const Game&, const Instance&) {}
    virtual void instance_removed(const Game&, const Instance&) {}  // before its Destroy
    virtual void steps_done(const Game&) {}                         // after every Step of a frame
    virtual void timer_firing(const Game&, const Instance&, int /*timer*/) {}  // before its handler
    virtual void sound_played(const Game&, SoundId, int /*priority*/) {}       // as the game asks
};

struct DrawItem {
    SpriteId sprite;
    int frame;
    double x, y, xscale, yscale, depth;
};

struct Box {
    double left, top, right, bottom;
    bool contains(double px, double py) const {
        return px >= left && px <= right && py >= top && py <= bottom;
    }
};

class Game {
  public:
    Game(const Registry& registry, const Content& content, Platform platform, std::uint64_t seed,
         Observer* observer = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Enters the start room (the first of the room order unless given): frame 0.
    void start(int room_index = 0);
    void queue_pointer(PointerEvent event) { m_pointer_queue.push_back(event); }
    void queue_ad_event(AdEvent event) { m_ad_queue.push_back(std::move(event)); }
    void run_frame();

    // State a family keeps for the whole game rather than for one instance (a setting of the
    // player's, such as how long say-again waits), one set of plain values per family, declared
    // beside its behaviour. Reading a set that was never written gives its defaults.
    template <class T>
    T& family_state() {
        for (InstanceVars& slot : m_family_state)
            if (T* held = slot.get_if<T>()) return *held;
        for (InstanceVars& slot : m_family_state)
            if (slot.empty()) return slot.emplace<T>();
        throw std::logic_error("more families keep game-wide state than the game has room for");
    }
    template <class T>
    T family_state() const {
        for (const InstanceVars& slot : m_family_state)
            if (const T* held = slot.get_if<T>()) return *held;
        return T{};
    }

    // --- State, for drivers and tests.
    std::uint64_t frame() const { return m_frame; }
    bool ended() const { return m_ended; }
    const Room& room() const { return m_content.rooms[m_room]; }
    int room_index() const { return m_room; }
    const Content& content() const { return m_content; }
    const Registry& registry() const { return m_registry; }
    // Live instances in creation order (removed ones are skipped by the callers' checks).
    std::span<const std::unique_ptr<Instance>> instances() const { return m_instances; }
    const Instance* first_instance(KindId kind) const;
    std::vector<DrawItem> draw_list() const;
    void draw_list(std::vector<DrawItem>& out) const;
    std::optional<Box> bounding_box(const Instance& inst) const;

    // --- The operations the game's objects use.
    const ObjectKind& kind_of(const Instance& inst) const { return m_registry.at(inst.kind); }
    template <class Row>
    const Row& row(const Instance& inst) const {
        return *static_cast<const Row*>(kind_of(inst).row);
    }
    Instance& create(KindId kind, double x, double y, double depth);
    void remove(Instance& inst);
    void remove_all(KindId kind);
    bool exists(KindId kind) const { return m_live_count[kind] > 0; }
    // Whether (x, y) lies in the bounding box of a live instance of `kind` other than `except`.
    bool point_in(KindId kind, double x, double y, const Instance* except) const;
    double pointer_x() const { return m_pointer_x; }
    double pointer_y() const { return m_pointer_y; }
    void set_timer(Instance& inst, int timer, int frames);

    void go_to(RoomRef room);
    void go_next();
    void go_previous();
    void restart_room();
    // For drivers (the monkey's jumps about the game): asks for the room at this place of the
    // room order, as go_to does for a named room; a place the order does not have is ignored.
    void go_to_index(int index);
    void end_game();
    bool in_room(RoomRef room) const { return m_room_of_ref[room] == m_room; }
    int room_speed() const { return room().speed; }

    void play(SoundId sound, int priority) {
        if (m_observer) m_observer->sound_played(*this, sound, priority);
        m_platform.audio.play(sound, priority);
    }
    void stop(SoundId sound) { m_platform.audio.stop(sound); }
    std::uint64_t random_below(std::uint64_t n) { return m_random.below(n); }
    System& system() { return m_platform.system; }
    AdSdk& ads() { return m_platform.ads; }

  private:
    enum class Change : std::uint8_t { None, GoTo, Restart, End };

    void enter_room(int index);
    void clear_room(bool keep_persistent);
    void spawn_room_content();
    Instance& spawn(const Placement& placement, bool traced);
    void dispatch(Instance& inst, Handler handler);
    void run_timers();
    void run_pointer_events();
    void check_pointer_leave();
    void run_steps();
    void run_outside_and_animation();
    void apply_room_change();
    void request(Change change, int room);
    void collect_removed();
    const Behaviour& behaviour(const Instance& inst) const { return *m_behaviours[inst.kind]; }

    // What a frame needs of a sprite, kept together: the bounding box relative to the origin
    // (in sprite pixels), the number of animation frames and the animation speed.
    struct SpriteFacts {
        double left, top, right, bottom;
        int frames;
        double speed;
    };

    const Registry& m_registry;
    const Content& m_content;
    Platform m_platform;
    Random m_random;
    Observer* m_observer;

    std::vector<std::unique_ptr<Instance>> m_instances;
    std::vector<std::unique_ptr<Instance>> m_spare;  // removed instances, kept for reuse
    std::vector<int> m_live_count;                   // live instances per object
    std::vector<const Behaviour*> m_behaviours;      // the behaviour of each object
    std::vector<SpriteFacts> m_sprite_facts;         // by sprite id
    int m_leave_watchers = 0;        // live instances whose object handles Pointer leave
    std::vector<int> m_room_of_ref;  // room index of each room name, or -1
    std::vector<Instance*> m_scratch;
    std::vector<std::pair<Instance*, int>> m_due;
    std::vector<PointerEvent> m_pointer_queue;
    std::vector<AdEvent> m_ad_queue;

    int m_room = 0;
    std::uint64_t m_frame = 0;
    InstanceId m_next_id = 1;
    bool m_ended = false;
    bool m_removed_this_frame = false;
    Change m_change = Change::None;
    int m_change_room = -1;
    double m_pointer_x = 0, m_pointer_y = 0;
    std::array<InstanceVars, 4> m_family_state{};
};

}  // namespace tb
