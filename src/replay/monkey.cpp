#include "replay/monkey.h"

#include <algorithm>
#include <array>
#include <memory>

#include "drag/piece.h"
#include "flow/wiggle.h"
#include "replay/script.h"
#include "tap/say_again.h"
#include "trace/trace_glyph.h"

namespace tb::replay {
namespace {

// A celebration changes the room 90 frames after it comes into being (20 + 70).
constexpr std::uint64_t kCelebrationLife = 90;

std::pair<double, double> centre(const Game& game, const Instance& inst) {
    if (auto box = game.bounding_box(inst))
        return {(box->left + box->right) / 2, (box->top + box->bottom) / 2};
    return {inst.x, inst.y};
}

bool contains(const std::vector<InstanceId>& ids, InstanceId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// --- The rules.

InvariantChecker::InvariantChecker(const Registry& registry, const Content& content, Observer& next,
                                   Audio& next_audio)
    : m_registry(registry), m_next(next), m_next_audio(next_audio) {
    m_is_piece.resize(registry.kind_count());
    m_has_destroy.resize(registry.kind_count());
    for (KindId k = 0; k < registry.kind_count(); ++k) {
        const ObjectKind& kind = registry.at(k);
        m_is_piece[k] = drag::piece_of(kind) != nullptr;
        m_has_destroy[k] = kind.behaviour && kind.behaviour->destroy;
    }
    // Content without a sound list (the headless fixtures) plays nothing aloud: there every sound
    // the game knows passes.
    for (const std::string& name : registry.sounds().names())
        m_sound_listed.push_back(content.sound_files.empty() ||
                                 content.sound_files.count(name) > 0);
    m_celebration = registry.find_kind("obj_particle_controller");
    m_visits.assign(content.rooms.size(), 0);
}

void InvariantChecker::attach(const Game& game) {
    m_game = &game;
    m_room_changes = 0;
    m_max_seen = 0;
    m_floor = 0;
    m_survivors.clear();
    m_removed.clear();
    m_first_celebration.reset();
}

void InvariantChecker::begin_frame(std::uint64_t frame) {
    m_frame = frame;
    m_room_changes = 0;
}

std::string InvariantChecker::name_of(const Instance& inst) const {
    return m_registry.at(inst.kind).name + " #" + std::to_string(inst.id);
}

void InvariantChecker::fail(const char* rule, std::string detail) {
    if (m_violation) return;
    Violation v;
    v.frame = m_frame;
    if (m_game) {
        v.game_frame = m_game->frame();
        v.room = m_game->room().name;
    }
    v.rule = rule;
    v.detail = std::move(detail);
    m_violation = std::move(v);
}

void InvariantChecker::room_changed(const Game& game) {
    if (++m_room_changes > 1)
        fail("one room change per frame", std::to_string(m_room_changes) +
                                              " room changes in one frame, the last to " +
                                              game.room().name);
    // Everything the old room held is gone but what lives on across rooms.
    m_floor = m_max_seen + 1;
    m_survivors.clear();
    std::size_t survivors = 0;
    for (const auto& owned : game.instances()) {
        if (!owned->alive) continue;
        m_survivors.push_back(owned->id);
        ++survivors;
    }
    m_removed.clear();
    m_first_celebration.reset();
    // Each placement, one more for each whose Destroy leaves something in its place, and the
    // instances that live on across rooms.
    const Room& room = game.room();
    m_bound = room.instances.size() + survivors;
    for (const Placement& p : room.instances) {
        if (m_has_destroy[p.kind]) ++m_bound;
        // A tracing glyph makes its pad, dots, arrows, guide and ink.
        if (trace::is_trace_glyph(m_registry.at(p.kind))) m_bound += trace::kMostMade;
    }
}

void InvariantChecker::room_entered(const Game& game) {
    m_next.room_entered(game);
    ++m_seen.room_changes;
    ++m_visits[static_cast<std::size_t>(game.room_index())];
    room_changed(game);
}

void InvariantChecker::room_restarted(const Game& game) {
    m_next.room_restarted(game);
    ++m_seen.room_changes;
    room_changed(game);
}

void InvariantChecker::game_ended(const Game& game) {
    m_next.game_ended(game);
    if (++m_room_changes > 1)
        fail("one room change per frame", "the game ended after another room change in the frame");
}

void InvariantChecker::instance_created(const Game& game, const Instance& inst) {
    m_next.instance_created(game, inst);
    m_max_seen = std::max(m_max_seen, inst.id);
    if (inst.kind != m_celebration) return;
    ++m_seen.celebrations;
    if (!m_first_celebration) m_first_celebration = game.frame();
}

void InvariantChecker::instance_removed(const Game& game, const Instance& inst) {
    m_next.instance_removed(game, inst);
    m_removed.push_back(inst.id);
    ++m_seen.removals;
}

void InvariantChecker::steps_done(const Game& game) {
    m_next.steps_done(game);
    std::size_t counted = 0;
    bool celebrating = false;
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        m_max_seen = std::max(m_max_seen, inst.id);
        // A wiggle that has run to its end leaves its instance at rest, also one that removed
        // itself in this frame's Step.
        if (const auto* w = inst.vars.get_if<flow::WiggleVars>()) {
            if (!w->wiggle && w->wiggles == 0 && (inst.xscale != 1.0 || inst.yscale != 1.0))
                fail("a wiggle ends at scale 1", name_of(inst) + " ended its wiggle at scale " +
                                                     std::to_string(inst.xscale) + " x " +
                                                     std::to_string(inst.yscale));
        }
        // The say-again button wiggles anew at every tap; between taps it rests at scale 1.
        if (const auto* a = inst.vars.get_if<tap::SayAgainVars>()) {
            if (!a->wiggle.wiggle && (inst.xscale != 1.0 || inst.yscale != 1.0))
                fail("a wiggle ends at scale 1", name_of(inst) + " rests at scale " +
                                                     std::to_string(inst.xscale) + " x " +
                                                     std::to_string(inst.yscale));
        }
        if (!inst.alive) continue;
        if (inst.kind == m_celebration) {
            celebrating = true;
        } else {
            ++counted;
        }
        if (m_is_piece[inst.kind]) {
            const auto* piece = inst.vars.get_if<drag::PieceVars>();
            if (piece && !piece->grab && (inst.x != inst.xstart || inst.y != inst.ystart))
                fail("a piece not held stands at its start",
                     name_of(inst) + " is not held but stands at (" + std::to_string(inst.x) +
                         ", " + std::to_string(inst.y) + "), its start is (" +
                         std::to_string(inst.xstart) + ", " + std::to_string(inst.ystart) + ")");
        }
    }
    if (counted > m_bound)
        fail("instances stay bounded",
             "the room holds " + std::to_string(counted) +
                 " instances besides celebrations; its content can lead to " +
                 std::to_string(m_bound));
    if (celebrating && m_first_celebration &&
        game.frame() - *m_first_celebration > kCelebrationLife)
        fail("instances stay bounded", "a celebration has stood for " +
                                           std::to_string(game.frame() - *m_first_celebration) +
                                           " frames without changing the room");
}

void InvariantChecker::timer_firing(const Game& game, const Instance& inst, int timer) {
    m_next.timer_firing(game, inst, timer);
    ++m_seen.timers;
    const bool gone = !inst.alive || contains(m_removed, inst.id) ||
                      (inst.id < m_floor && !contains(m_survivors, inst.id));
    if (gone)
        fail("no timer of a removed instance fires", "Timer " + std::to_string(timer) + " of " +
                                                         name_of(inst) +
                                                         " fired after it was removed");
}

void InvariantChecker::play(SoundId sound, int priority) {
    m_next_audio.play(sound, priority);
    ++m_seen.sounds;
    if (sound >= m_sound_listed.size() || !m_sound_listed[sound])
        fail("only listed sounds play",
             "sound " +
                 (sound < m_registry.sounds().size() ? m_registry.sounds().name(sound)
                                                     : "#" + std::to_string(sound)) +
                 " is not in the content's sound list");
}

// --- The child.

namespace {

// The seed is mixed (one splitmix64 step) before it starts the monkey's stream: seeds near each
// other start far apart in it, so that no two seeds play the same game a few draws apart.
std::uint64_t monkey_stream_start(std::uint64_t seed) {
    return Random(seed).next();
}

// One of the monkey's choices and how often it is made: of a table's choices, one is drawn with a
// number below the table's total weight, the table read in its order.
template <typename Choice>
struct Weighted {
    Choice choice;
    std::size_t weight;
};

template <typename Choice, std::size_t N>
constexpr std::size_t total_weight(const std::array<Weighted<Choice>, N>& table) {
    std::size_t total = 0;
    for (const auto& w : table) total += w.weight;
    return total;
}

template <typename Choice, std::size_t N>
constexpr Choice choice_at(const std::array<Weighted<Choice>, N>& table, std::size_t roll) {
    for (const auto& w : table) {
        if (roll < w.weight) return w.choice;
        roll -= w.weight;
    }
    return table.back().choice;
}

// What the child does when it is not holding a finger down or waiting, out of 100.
enum class Action : std::uint8_t {
    Tap,
    TapAnywhere,
    Match,
    Drag,
    SlideOff,
    StrayRelease,
    LongHold,
    Burst,
    AdEvent,
    Orientation,
    SdkAnswer,
    Watch,
    Sweep,
};
constexpr std::array<Weighted<Action>, 13> kActions{{
    {Action::Tap, 22},
    {Action::TapAnywhere, 8},
    {Action::Match, 18},
    {Action::Drag, 8},
    {Action::SlideOff, 6},
    {Action::StrayRelease, 4},
    {Action::LongHold, 2},
    {Action::Burst, 7},
    {Action::AdEvent, 7},
    {Action::Orientation, 2},
    {Action::SdkAnswer, 2},
    {Action::Watch, 9},
    {Action::Sweep, 5},
}};

// Each finger of a burst, out of 10.
enum class BurstFinger : std::uint8_t { Tap, Press, Release, Move };
constexpr std::array<Weighted<BurstFinger>, 4> kBurstFingers{{
    {BurstFinger::Tap, 6},
    {BurstFinger::Press, 2},
    {BurstFinger::Release, 1},
    {BurstFinger::Move, 1},
}};

// The "type" of an ad event, out of 10.
enum class AdType : std::uint8_t { Known, Unknown, NotText, Missing };
constexpr std::array<Weighted<AdType>, 4> kAdTypes{{
    {AdType::Known, 7},
    {AdType::Unknown, 1},
    {AdType::NotText, 1},
    {AdType::Missing, 1},
}};

}  // namespace

Monkey::Monkey(const MonkeyOptions& options)
    : m_options(options), m_random(monkey_stream_start(options.seed)) {}

double Monkey::uniform(double low, double high) {
    return low + (high - low) * static_cast<double>(m_random.next() >> 11) * 0x1.0p-53;
}

std::pair<double, double> Monkey::random_point(const Game& game) {
    // Now and then a little outside the room, where a finger can also land.
    const Room& room = game.room();
    return {uniform(-40, room.width + 40), uniform(-40, room.height + 40)};
}

void Monkey::jump(Game& game) {
    // Every room once a round, in a shuffled order.
    const int rooms = static_cast<int>(game.content().rooms.size());
    if (m_room_order.empty()) {
        for (int i = 0; i < rooms; ++i) m_room_order.push_back(i);
        for (int i = rooms - 1; i > 0; --i)
            std::swap(m_room_order[static_cast<std::size_t>(i)], m_room_order[below(i + 1)]);
    }
    game.go_to_index(m_room_order.back());
    m_room_order.pop_back();
    ++m_counts.jumps;
}

void Monkey::start_hold(Game& game, double x, double y, double to_x, double to_y, bool slide_off) {
    game.queue_pointer({PointerAction::Press, x, y});
    m_gesture = Gesture::Holding;
    m_x = x;
    m_y = y;
    m_to_x = to_x;
    m_to_y = to_y;
    m_hold_left = 1 + static_cast<int>(below(12));
    m_slide_off = slide_off;
}

void Monkey::burst(Game& game) {
    // Several fingers in one frame: mostly taps on things, some presses, releases and moves.
    const auto& all = game.instances();
    const int events = 2 + static_cast<int>(below(7));
    for (int e = 0; e < events; ++e) {
        double x, y;
        if (!all.empty() && chance(75)) {
            std::tie(x, y) = centre(game, *all[below(all.size())]);
        } else {
            std::tie(x, y) = random_point(game);
        }
        switch (choice_at(kBurstFingers, below(total_weight(kBurstFingers)))) {
            case BurstFinger::Tap:
                game.queue_pointer({PointerAction::Press, x, y});
                game.queue_pointer({PointerAction::Release, x, y});
                break;
            case BurstFinger::Press:
                game.queue_pointer({PointerAction::Press, x, y});
                break;
            case BurstFinger::Release:
                game.queue_pointer({PointerAction::Release, x, y});
                break;
            case BurstFinger::Move:
                game.queue_pointer({PointerAction::Move, x, y});
                break;
        }
    }
    ++m_counts.bursts;
}

void Monkey::ad_event(Game& game) {
    static constexpr std::array<const char*, 8> kTypes{"initialised",
                                                       "banner_loaded",
                                                       "banner_load_failed",
                                                       "interstitial_loaded",
                                                       "interstitial_load_failed",
                                                       "interstitial_fully_shown",
                                                       "interstitial_show_failed",
                                                       "interstitial_dismissed"};
    static constexpr std::array<const char*, 5> kUnknown{"banner_clicked", "", "Initialised",
                                                         "initialised ", "interstitial"};
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    switch (choice_at(kAdTypes, below(total_weight(kAdTypes)))) {
        case AdType::Known:
            event["type"] = kTypes[below(kTypes.size())];
            break;
        case AdType::Unknown:
            event["type"] = kUnknown[below(kUnknown.size())];
            break;
        case AdType::NotText:
            // A "type" that is not text at all.
            switch (below(4)) {
                case 0:
                    event["type"] = 3;
                    break;
                case 1:
                    event["type"] = nullptr;
                    break;
                case 2:
                    event["type"] = nlohmann::ordered_json::array({"initialised"});
                    break;
                default:
                    event["type"] = nlohmann::ordered_json{{"name", "initialised"}};
                    break;
            }
            break;
        case AdType::Missing:
            break;
    }
    if (chance(40)) {
        event["errorCode"] = static_cast<int>(below(5));
        event["errorMessage"] = "No fill";
    }
    if (chance(10))
        event["extra"] =
            nlohmann::ordered_json{{"nested", nlohmann::ordered_json::array({1, 2.5, nullptr})}};
    if (event.contains("type")) {
        ++m_counts.ad_events;
    } else {
        ++m_counts.untyped_ad_events;
    }
    game.queue_ad_event(read_ad_event(event));
}

void Monkey::act(Game& game, TraceRecorder& platform) {
    const auto& all = game.instances();
    // Instances that take taps, and the pieces with a shadow of theirs in the room.
    std::vector<const Instance*> tappable, pieces;
    for (const auto& owned : all) {
        const Instance& inst = *owned;
        if (!inst.alive) continue;
        const ObjectKind& kind = game.kind_of(inst);
        if (kind.behaviour && (kind.behaviour->press || kind.behaviour->release))
            tappable.push_back(&inst);
        if (drag::piece_of(kind)) pieces.push_back(&inst);
    }
    auto pick = [&](const std::vector<const Instance*>& from) -> const Instance* {
        return from.empty() ? nullptr : from[below(from.size())];
    };

    if (game.room().tracer >= 0 && chance(40)) {
        // A scribble over the glyph: from a stroke's start dot, or from anywhere, to anywhere.
        const auto& strokes = game.room().strokes;
        auto [x, y] = random_point(game);
        if (chance(50)) {
            const TracePoint start = strokes[below(strokes.size())].front();
            x = start.x;
            y = start.y;
        }
        auto [tx, ty] = random_point(game);
        start_hold(game, x, y, tx, ty, false);
        ++m_counts.drags;
        return;
    }
    m_wait = chance(30) ? 0 : static_cast<int>(below(12));
    switch (choice_at(kActions, below(total_weight(kActions)))) {
        case Action::Tap: {
            // A tap on something that takes taps, on its centre or anywhere on its box.
            const Instance* target = pick(tappable);
            if (!target && !all.empty()) target = all[below(all.size())].get();
            if (!target) return;
            auto [x, y] = centre(game, *target);
            if (auto box = game.bounding_box(*target); box && chance(50)) {
                x = uniform(box->left, box->right);
                y = uniform(box->top, box->bottom);
            }
            game.queue_pointer({PointerAction::Press, x, y});
            game.queue_pointer({PointerAction::Release, x, y});
            ++m_counts.taps;
            break;
        }
        case Action::TapAnywhere: {
            auto [x, y] = random_point(game);
            game.queue_pointer({PointerAction::Press, x, y});
            game.queue_pointer({PointerAction::Release, x, y});
            ++m_counts.taps;
            break;
        }
        case Action::Match: {
            // A piece carried onto a shadow it fits, when there is one.
            for (int tries = 0; tries < 4; ++tries) {
                const Instance* piece = pick(pieces);
                if (!piece) break;
                const drag::Piece* p = drag::piece_of(game.kind_of(*piece));
                const Instance* shadow = game.first_instance(p->shadows[below(p->shadows.size())]);
                if (!shadow) continue;
                auto [x, y] = centre(game, *piece);
                auto [tx, ty] = centre(game, *shadow);
                start_hold(game, x, y, tx, ty, false);
                ++m_counts.matches;
                return;
            }
            m_wait = 0;
            break;
        }
        case Action::Drag: {
            // Something dragged anywhere: onto a random place, or onto another thing.
            const Instance* from = chance(60) ? pick(pieces) : pick(tappable);
            if (!from) from = pick(tappable);
            if (!from) return;
            auto [x, y] = centre(game, *from);
            auto [tx, ty] = random_point(game);
            if (chance(50) && !all.empty())
                std::tie(tx, ty) = centre(game, *all[below(all.size())]);
            start_hold(game, x, y, tx, ty, false);
            ++m_counts.drags;
            break;
        }
        case Action::SlideOff: {
            // A press that slides off: the finger comes up away from what it pressed.
            const Instance* from = pick(tappable);
            if (!from) return;
            auto [x, y] = centre(game, *from);
            auto [tx, ty] = random_point(game);
            start_hold(game, x, y, tx, ty, true);
            ++m_counts.slides;
            break;
        }
        case Action::StrayRelease: {
            // A release with no press before it, over whatever is there, or over nothing.
            auto [x, y] = random_point(game);
            if (chance(50)) {
                if (const Instance* target = pick(tappable)) std::tie(x, y) = centre(game, *target);
            }
            game.queue_pointer({PointerAction::Move, x, y});
            game.queue_pointer({PointerAction::Release, x, y});
            ++m_counts.stray_releases;
            break;
        }
        case Action::LongHold: {
            // A finger that rests a long time, then lifts.
            const Instance* from = pick(tappable);
            auto [x, y] = from ? centre(game, *from) : random_point(game);
            start_hold(game, x, y, x, y, false);
            m_hold_left = 30 + static_cast<int>(below(170));
            ++m_counts.holds;
            break;
        }
        case Action::Burst: {
            burst(game);
            break;
        }
        case Action::AdEvent: {
            if (m_options.ad_events) ad_event(game);
            break;
        }
        case Action::Orientation: {
            platform.display_orientation = static_cast<double>(below(4));
            ++m_counts.orientations;
            break;
        }
        case Action::SdkAnswer: {
            if (m_options.ad_events) {
                platform.interstitial_loaded = chance(50);
                platform.interstitials = static_cast<int>(below(4));
                ++m_counts.sdk_answers;
            }
            break;
        }
        case Action::Watch: {
            // The child watches: the prompt speaks, a celebration runs its course.
            m_wait = 30 + static_cast<int>(below(200));
            ++m_counts.waits;
            break;
        }
        case Action::Sweep: {
            // Every button and piece of the room, one after another, in one frame.
            for (const Instance* inst : tappable) {
                auto [x, y] = centre(game, *inst);
                game.queue_pointer({PointerAction::Press, x, y});
                game.queue_pointer({PointerAction::Release, x, y});
            }
            ++m_counts.sweeps;
            break;
        }
    }
}

void Monkey::before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) {
    if (m_options.jump_every > 0 && frame >= m_next_jump) {
        if (m_next_jump > 0) jump(game);
        m_next_jump = frame + 1 + below(2 * static_cast<std::size_t>(m_options.jump_every));
    }
    if (m_gesture == Gesture::Holding) {
        if (--m_hold_left > 0) {
            // The last move lands on the target, where the finger then lifts.
            m_x += (m_to_x - m_x) / m_hold_left;
            m_y += (m_to_y - m_y) / m_hold_left;
            game.queue_pointer({PointerAction::Move, m_x, m_y});
            return;
        }
        if (m_slide_off) {
            // The finger has moved on before it lifts: the release lands where nothing was held.
            auto [x, y] = random_point(game);
            game.queue_pointer({PointerAction::Move, x, y});
            game.queue_pointer({PointerAction::Release, x, y});
        } else {
            game.queue_pointer({PointerAction::Release, m_to_x, m_to_y});
        }
        m_gesture = Gesture::Idle;
        m_wait = static_cast<int>(below(8));
        return;
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    act(game, platform);
}

// --- The run.

std::size_t MonkeyReport::rooms_visited() const {
    return static_cast<std::size_t>(
        std::count_if(visits.begin(), visits.end(), [](std::uint64_t v) { return v > 0; }));
}

MonkeyReport run_monkey(const Registry& registry, const Content& content,
                        const MonkeyOptions& options, std::ostream& trace) {
    std::ostream nowhere(nullptr);
    TraceRecorder recorder(registry, options.trace ? trace : nowhere);
    InvariantChecker checker(registry, content, recorder, recorder);
    Monkey monkey(options);
    MonkeyReport report;

    std::unique_ptr<Game> game;
    std::uint64_t frame = 0;
    while (frame < options.frames && !checker.violation()) {
        if (!game || game->ended()) {
            // The child opens the game again.
            game.reset();
            game = std::make_unique<Game>(registry, content, Platform{checker, recorder, recorder},
                                          options.seed + report.launches, &checker);
            recorder.attach(*game);
            checker.attach(*game);
            game->start();
            ++report.launches;
        }
        checker.begin_frame(++frame);
        monkey.before_frame(*game, recorder, frame);
        game->run_frame();
    }
    report.frames = frame;
    report.visits = checker.visits();
    report.counts = monkey.counts();
    report.seen = checker.seen();
    report.violation = checker.violation();
    return report;
}

}  // namespace tb::replay
