// The tracing rooms, played as a child would: every glyph's strokes traced in order complete
// it; scribbles of every kind complete none; lifting keeps the ink; the guide comes again with
// the question. And two models of children: a toddler's random drags over the whole room, and
// a careful but unsteady child who wanders from the path.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <sstream>

#include "content/load.h"
#include "flow/celebration.h"
#include "runtime/null_platform.h"
#include "support.h"
#include "trace/path.h"
#include "trace/trace_glyph.h"

namespace tb::test {
namespace {

std::vector<const Room*> trace_rooms() {
    std::vector<const Room*> out;
    for (const Room& r : builtin_content().rooms)
        if (r.tracer >= 0) out.push_back(&r);
    return out;
}

const Room& room_named(const std::string& name) {
    return builtin_content().rooms[static_cast<std::size_t>(builtin_content().room_index(name))];
}

// A script of drags, one pointer line a frame, from frame 100 (after the prompt).
class Drags {
  public:
    void drag(const std::vector<TracePoint>& points) {
        if (points.empty()) return;
        line("press", points.front());
        for (std::size_t i = 1; i < points.size(); ++i) line("move", points[i]);
        line("release", points.back());
        m_frame += 2;
    }
    std::string text() const { return m_out; }
    std::uint64_t frames() const { return m_frame; }

  private:
    void line(const char* what, TracePoint p) {
        std::ostringstream line;
        line << m_frame++ << ' ' << what << ' ' << p.x << ' ' << p.y << '\n';
        m_out += line.str();
    }
    std::string m_out;
    std::uint64_t m_frame = 100;
};

// A stroke's points every `step` room pixels along it, from `from` to `to`.
std::vector<TracePoint> along(const TraceStroke& s, double from, double to, double step = 8) {
    std::vector<TracePoint> out;
    const double dir = to >= from ? 1 : -1;
    for (double d = from; dir * (to - d) > 0; d += dir * step) out.push_back(trace::point_at(s, d));
    out.push_back(trace::point_at(s, to));
    return out;
}

Trace play(const Room& room, const Drags& d, std::uint64_t extra = 200) {
    replay::ReplayOptions o = frames(d.frames() + extra);
    o.start_room = room.name;
    o.say_again_delay = 0;
    return run_builtin(d.text(), o);
}

// Whether the room was celebrated (the way out by a button is not).
bool moved_on(const Trace& t) {
    for (const json& j : t.of("create"))
        if (j["object"] == "obj_particle_controller") return true;
    return false;
}

std::size_t count_of(const Trace& t, const std::string& object) {
    std::size_t n = 0;
    for (const json& j : t.of("create")) n += j["object"] == object ? 1 : 0;
    return n;
}

TEST(Trace, TracingEachStrokesOwnPointsInOrderCompletesEveryGlyph) {
    const auto rooms = trace_rooms();
    ASSERT_EQ(rooms.size(), 26u + 26u + 21u);
    for (const Room* room : rooms) {
        Drags d;
        for (const TraceStroke& s : room->strokes) d.drag(s);
        const Trace t = play(*room, d, 320);
        EXPECT_TRUE(moved_on(t)) << room->name;
        EXPECT_EQ(count_of(t, "obj_particle_controller"), 1u) << room->name;
    }
}

// The sounds from frame `from` on, up to the first praise, without their frames.
std::vector<std::string> sounds_from(const Trace& t, std::uint64_t from) {
    std::vector<std::string> out;
    for (const std::string& s : t.sounds()) {
        if (std::stoull(s.substr(0, s.find(':'))) < from) continue;
        out.push_back(s.substr(s.find(':') + 1));
        if (std::find(flow::kPraiseVoices.begin(), flow::kPraiseVoices.end(), out.back()) !=
            flow::kPraiseVoices.end())
            break;
    }
    return out;
}

TEST(Trace, ALetterTracedSaysWhatItIsForBeforeThePraise) {
    // The letter, "is for" and the word, in order, then the praise and the
    // celebration; a number, and a letter with no recorded word, go straight to the praise.
    struct Case {
        std::string room;
        std::vector<std::string> said;  // before the praise
    };
    const std::vector<Case> cases = {
        {"rm_trace_upper_a", {"snd_a", "snd_is_for", "snd_apple"}},
        {"rm_trace_lower_a", {"snd_a", "snd_is_for", "snd_apple"}},
        {"rm_trace_upper_w", {"snd_w", "snd_is_for", "snd_watermelon"}},
        {"rm_trace_lower_b", {"snd_b", "snd_is_for", "snd_ball"}},
        {"rm_trace_upper_x", {}},
        {"rm_trace_number_7", {}},
    };
    for (const Case& c : cases) {
        const Room& room = room_named(c.room);
        Drags d;
        for (const TraceStroke& s : room.strokes) d.drag(s);
        const Trace t = play(room, d, 320);
        const std::vector<std::string> after = sounds_from(t, 101);  // after the prompt
        ASSERT_EQ(after.size(), c.said.size() + 1) << c.room;
        for (std::size_t i = 0; i < c.said.size(); ++i) EXPECT_EQ(after[i], c.said[i]) << c.room;
        const std::string praise = after.back();
        EXPECT_NE(std::find(flow::kPraiseVoices.begin(), flow::kPraiseVoices.end(), praise),
                  flow::kPraiseVoices.end())
            << c.room << " ends with " << praise;
        // The celebration begins with the praise, after the word.
        std::uint64_t praised = 0, celebrated = 0;
        for (const std::string& s : t.sounds())
            if (s.ends_with(":" + praise)) praised = std::stoull(s.substr(0, s.find(':')));
        for (const json& j : t.of("create"))
            if (j["object"] == "obj_particle_controller")
                celebrated = j["frame"].get<std::uint64_t>();
        EXPECT_EQ(praised, celebrated) << c.room;
        if (!c.said.empty()) {
            EXPECT_GE(praised, d.frames() + 90) << c.room;
        }
    }
}

TEST(Trace, EachRoomAsksForItsGlyphByName) {
    // "Trace the letter" or "Trace the number" 10 frames in, the glyph's own sound 90 later.
    for (const Room* room : trace_rooms()) {
        const std::string name = room->name.substr(std::string("rm_trace_").size());
        const bool number = name.starts_with("number_");
        std::string glyph = name.substr(name.find('_') + 1);
        if (glyph == "0") glyph = "zero";
        replay::ReplayOptions o = frames(120);
        o.start_room = room->name;
        const auto sounds = run_builtin("", o).sounds();
        ASSERT_GE(sounds.size(), 2u) << room->name;
        EXPECT_EQ(sounds[0], std::string("10:snd_trace_the_") + (number ? "number" : "letter"));
        EXPECT_EQ(sounds[1], "100:snd_" + glyph) << room->name;
    }
}

TEST(Trace, ScribblesCompleteNoGlyph) {
    std::mt19937 random(7);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    struct Case {
        std::string name;
        std::function<void(const Room&, Drags&)> scribble;
    };
    const std::vector<Case> cases = {
        {"random drags",
         [&](const Room&, Drags& d) {
             // Clear of the buttons, which would take the child out of the room.
             for (int k = 0; k < 300; ++k) {
                 std::vector<TracePoint> pts{{uniform(140, 1140), uniform(140, 800)}};
                 for (int m = 0; m < 12; ++m)
                     pts.push_back({std::clamp(pts.back().x + uniform(-40, 40), 140.0, 1140.0),
                                    std::clamp(pts.back().y + uniform(-40, 40), 140.0, 800.0)});
                 d.drag(pts);
             }
         }},
        {"a straight swipe across",
         [&](const Room&, Drags& d) {
             for (double y = 200; y <= 700; y += 50) {
                 std::vector<TracePoint> pts;
                 for (double x = 150; x <= 1130; x += 20) pts.push_back({x, y});
                 d.drag(pts);
             }
         }},
        {"the strokes backwards",
         [&](const Room& room, Drags& d) {
             for (const TraceStroke& s : room.strokes) d.drag(along(s, trace::path_length(s), 0));
         }},
        {"the strokes in the wrong order",
         [&](const Room& room, Drags& d) {
             for (auto s = room.strokes.rbegin(); s != room.strokes.rend(); ++s) d.drag(*s);
         }},
        {"rubbing the whole screen",
         [&](const Room&, Drags& d) {
             for (int pass = 0; pass < 3; ++pass) {
                 std::vector<TracePoint> pts;
                 for (double y = 150; y <= 750; y += 30)
                     for (double x = 140; x <= 1140; x += 25)
                         pts.push_back({(static_cast<int>(y) / 30) % 2 ? 1280 - x : x, y});
                 d.drag(pts);
             }
         }},
    };
    for (const Case& c : cases) {
        for (const Room* room : trace_rooms()) {
            // The wrong order is only wrong where there are several strokes.
            if (c.name == "the strokes in the wrong order" && room->strokes.size() < 2) continue;
            Drags d;
            c.scribble(*room, d);
            EXPECT_FALSE(moved_on(play(*room, d))) << c.name << " completed " << room->name;
        }
    }
}

TEST(Trace, LiftingKeepsTheInkAndTheNextTouchNearItsEndGoesOn) {
    const Room& room = room_named("rm_trace_upper_c");
    const TraceStroke& s = room.strokes.front();
    const double half = trace::path_length(s) / 2;
    Drags first;
    first.drag(along(s, 0, half));
    const std::size_t ink_half = count_of(play(room, first), "obj_trace_ink");
    EXPECT_GT(ink_half, 10u);

    // Touching far from the ink's end, at the start, draws nothing more.
    Drags restart = first;
    restart.drag(along(s, 0, half / 2));
    EXPECT_EQ(count_of(play(room, restart), "obj_trace_ink"), ink_half);

    // Touching at the ink's end goes on, to the end.
    Drags go_on;
    go_on.drag(along(s, 0, half));
    go_on.drag(along(s, half, trace::path_length(s)));
    const Trace t = play(room, go_on);
    EXPECT_TRUE(moved_on(t));
    EXPECT_GT(count_of(t, "obj_trace_ink"), ink_half);
}

TEST(Trace, AFingerBesideThePathWithinTheToleranceDrawsAndFurtherDoesNot) {
    // The finger runs beside every stroke, `offset` room pixels to one side.
    struct Case {
        double offset;
        bool completes;
    };
    for (const Case c : {Case{0, true}, Case{40, true}, Case{trace::kFirstTolerance - 12, true},
                         Case{trace::kMostTolerance + 10, false}}) {
        const Room& room = room_named("rm_trace_upper_l");
        Drags d;
        for (const TraceStroke& s : room.strokes) {
            std::vector<TracePoint> pts;
            const double length = trace::path_length(s);
            for (double a = 0; a <= length; a += 6) {
                const TracePoint p = trace::point_at(s, a);
                const double h = trace::heading_at(s, a);
                // The first point is the start dot itself: a touch there begins the stroke.
                const double off = pts.empty() ? 0 : c.offset;
                pts.push_back({p.x - std::sin(h) * off, p.y + std::cos(h) * off});
            }
            pts.push_back(s.back());
            d.drag(pts);
        }
        EXPECT_EQ(moved_on(play(room, d)), c.completes) << "offset " << c.offset;
    }
}

TEST(Trace, TheGuideTravelsTheFirstStrokeOnOpeningAndAgainAfterSayAgain) {
    const Room& room = room_named("rm_trace_upper_a");
    replay::ReplayOptions o = frames(600);
    o.start_room = room.name;
    o.say_again_delay = 0;
    EXPECT_EQ(count_of(run_builtin("", o), "obj_trace_guide"), 1u);
    EXPECT_EQ(count_of(run_builtin("300 tap @obj_say_again_btn\n", o), "obj_trace_guide"), 2u);
}

TEST(Trace, TheNextStrokesDotPulsesOnceAStrokeIsDone) {
    const Room& room = room_named("rm_trace_upper_a");
    Drags d;
    d.drag(room.strokes.front());
    replay::ReplayOptions o = frames(d.frames() + 40, {"obj_trace_start"});
    o.start_room = room.name;
    o.say_again_delay = 0;
    const Trace t = run_builtin(d.text(), o);
    // The first stroke's dot is gone; the second's swells and settles; the third's stays.
    std::set<double> second, third;
    for (const json& j : t.of("watch")) {
        if (j["object"] != "obj_trace_start" || j["frame"].get<std::uint64_t>() <= d.frames())
            continue;
        const double x = j["x"].get<double>();
        (std::abs(x - room.strokes[1].front().x) < 1 ? second : third)
            .insert(j["xscale"].get<double>());
    }
    EXPECT_GT(second.size(), 5u);
    EXPECT_EQ(third, (std::set<double>{1}));
}

// --- The models, played on the game itself (no trace): what a child's hand does each frame.

struct Played {
    int completed = 0;
    int left = 0;  // times a button took the child out (and it was put back)
    std::uint64_t actions = 0;
};

class Hand {
  public:
    explicit Hand(const Room& room)
        : m_game(game_registry(), builtin_content(), m_platform.platform(), 1) {
        m_game.start(builtin_content().room_index(room.name));
        for (int f = 0; f < 60; ++f) m_game.run_frame();
        m_room = m_game.room_index();
    }
    void pointer(PointerAction a, double x, double y) {
        m_game.queue_pointer({a, x, y});
        m_game.run_frame();
    }
    const trace::TraceVars* glyph() const {
        for (const auto& owned : m_game.instances())
            if (owned->alive)
                if (const auto* v = trace::trace_vars_of(m_game, *owned)) return v;
        return nullptr;
    }
    bool done() const {
        const auto* v = glyph();
        return m_game.room_index() == m_room && v && v->done;
    }
    // The child has left the room by one of its buttons.
    bool left() const { return m_game.room_index() != m_room; }

  private:
    NullPlatform m_platform;
    Game m_game;
    int m_room = 0;
};

// Random drags over the whole room: a press anywhere, then a wandering finger at a random
// speed, turning as it goes, for a few frames to a second, then a lift. Each press, move and
// release is one action.
Played toddler(const Room& room, std::uint64_t actions, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Played p;
    auto hand = std::make_unique<Hand>(room);
    while (p.actions < actions) {
        double x = uniform(0, room.width), y = uniform(0, room.height);
        double heading = uniform(0, 2 * std::numbers::pi);
        const double speed = uniform(3, 30);
        const int moves = static_cast<int>(uniform(3, 60));
        hand->pointer(PointerAction::Press, x, y);
        for (int m = 0; m < moves; ++m) {
            heading += uniform(-0.6, 0.6);
            x = std::clamp(x + std::cos(heading) * speed, 0.0, room.width);
            y = std::clamp(y + std::sin(heading) * speed, 0.0, room.height);
            hand->pointer(PointerAction::Move, x, y);
        }
        hand->pointer(PointerAction::Release, x, y);
        p.actions += static_cast<std::uint64_t>(moves) + 2;
        if (hand->done() || hand->left()) {
            p.completed += hand->done() ? 1 : 0;
            p.left += hand->left() ? 1 : 0;
            hand = std::make_unique<Hand>(room);
        }
    }
    return p;
}

// A careful child with an unsteady hand: it starts at the start dot, or where the ink ends,
// and follows the path at a steady pace, its finger wandering to either side by up to the
// first tolerance; now and then it wanders further for a moment, the ink stops, and the child
// lifts its finger and touches the ink's end again.
bool careful_child(const Room& room, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Hand hand(room);
    for (int touches = 0; touches < 400 && !hand.done(); ++touches) {
        const trace::TraceVars* v = hand.glyph();
        const TraceStroke& s = room.strokes[static_cast<std::size_t>(v->stroke)];
        const double length = trace::path_length(s);
        double a = v->along;
        const TracePoint start = trace::point_at(s, a);
        hand.pointer(PointerAction::Press, start.x, start.y);
        double wander = 0, drift = uniform(-1, 1);
        int astray = 0;
        const int stroke = v->stroke;
        while (a < length && !hand.done() && hand.glyph()->stroke == stroke) {
            a = std::min(length, a + uniform(3, 9));
            drift = std::clamp(drift + uniform(-0.15, 0.15), -1.0, 1.0);
            wander = drift * (trace::kFirstTolerance - 6);
            if (astray == 0 && uniform(0, 1) < 0.01) astray = 12;
            double off = wander;
            if (astray > 0) {
                off = (wander >= 0 ? 1 : -1) * (trace::kMostTolerance + 20);
                --astray;
            }
            const TracePoint p = trace::point_at(s, a);
            const double h = trace::heading_at(s, a);
            hand.pointer(PointerAction::Move, p.x - std::sin(h) * off, p.y + std::cos(h) * off);
            if (!hand.glyph()->drawing) break;
        }
        hand.pointer(PointerAction::Release, trace::point_at(s, a).x, trace::point_at(s, a).y);
    }
    return hand.done();
}

// A steady finger held `offset` room pixels to one side of the path (the left of the way it
// goes for a positive offset), moved a step of 8 pixels a frame along each stroke, never
// lifted mid-stroke: it touches the start dot, then keeps beside the path to the stroke's end.
// Whether every stroke was finished in one touch.
bool offset_finger(const Room& room, double offset) {
    Hand hand(room);
    for (std::size_t i = 0; i < room.strokes.size(); ++i) {
        const TraceStroke& s = room.strokes[i];
        const double length = trace::path_length(s);
        hand.pointer(PointerAction::Press, s.front().x, s.front().y);
        TracePoint at = s.front();
        for (double a = 8;; a = std::min(length, a + 8)) {
            const TracePoint p = trace::point_at(s, a);
            const double h = trace::heading_at(s, a);
            at = {p.x + std::sin(h) * offset, p.y - std::cos(h) * offset};
            hand.pointer(PointerAction::Move, at.x, at.y);
            if (a >= length) break;
        }
        hand.pointer(PointerAction::Release, at.x, at.y);
        const trace::TraceVars* v = hand.glyph();
        if (!v || (v->stroke <= static_cast<int>(i) && !v->done)) return false;
    }
    return hand.done();
}

TEST(TraceModels, AFingerHeldSteadilyBesideThePathGoesRoundTheTurns) {
    // Within the first tolerance on either side, round the apex of V, the turns of M and Z and
    // the bowls of the small letters, the ink goes on without a lift. Before the ink followed
    // the finger round turns, 20 to 38 of the 73 glyphs were finished so at these offsets. At
    // 40 pixels every glyph is; at 55, a few sharp turns (M, u; 3, 13) still stop a finger held
    // to one side, which jumps there from one side of the stroke to the other.
    for (const double offset : {40.0, -40.0, 55.0, -55.0}) {
        int completed = 0;
        std::string stopped;
        for (const Room* room : trace_rooms()) {
            if (offset_finger(*room, offset))
                ++completed;
            else
                stopped += " " + room->name;
        }
        std::cout << "offset " << offset << ": " << completed << " of " << trace_rooms().size()
                  << " glyphs without a lift; stopped in" << stopped << "\n";
        const int least = std::abs(offset) < 50 ? static_cast<int>(trace_rooms().size()) : 71;
        EXPECT_GE(completed, least) << "offset " << offset << " stopped in" << stopped;
    }
}

TEST(TraceModels, CuttingStraightAcrossABowlOrALoopFinishesNoStroke) {
    // The finger follows a stroke to a point, goes straight across to a point much further
    // along, at most 400 pixels away in the room (across O's middle, across a small letter's bowl
    // or an 8's loop), and follows the rest, without a lift: the part of the stroke it cut off
    // strays from its line by more than the widest tolerance, so the ink never goes round it.
    for (const std::string name :
         {"rm_trace_upper_o", "rm_trace_upper_q", "rm_trace_lower_o", "rm_trace_lower_a",
          "rm_trace_lower_b", "rm_trace_lower_d", "rm_trace_lower_e", "rm_trace_lower_g",
          "rm_trace_lower_p", "rm_trace_lower_q", "rm_trace_number_0", "rm_trace_number_6",
          "rm_trace_number_8", "rm_trace_number_9"}) {
        const Room& room = room_named(name);
        // The stroke and the cut: the one whose cut-off part strays furthest from it.
        std::size_t which = 0;
        double from = 0, to = 0, furthest = 0;
        for (std::size_t k = 0; k < room.strokes.size(); ++k) {
            const TraceStroke& s = room.strokes[k];
            const double length = trace::path_length(s);
            for (double a = 0; a < length; a += 8)
                for (double b = a + 150; b <= length; b += 8) {
                    const TracePoint p = trace::point_at(s, a), q = trace::point_at(s, b);
                    const double chord = std::hypot(q.x - p.x, q.y - p.y);
                    if (chord < 100 || chord > 400) continue;
                    const TracePoint cut[] = {p, q};
                    double strays = 0;
                    for (double c = a; c <= b; c += 8) {
                        const TracePoint r = trace::point_at(s, c);
                        strays = std::max(strays,
                                          trace::nearest_between(cut, r.x, r.y, 0, 1e9).distance);
                    }
                    if (strays > furthest) {
                        which = k;
                        from = a;
                        to = b;
                        furthest = strays;
                    }
                }
        }
        ASSERT_GT(furthest, trace::kMostTolerance) << name;
        Hand hand(room);
        for (std::size_t k = 0; k < which; ++k) {
            const TraceStroke& s = room.strokes[k];
            hand.pointer(PointerAction::Press, s.front().x, s.front().y);
            for (const TracePoint p : along(s, 0, trace::path_length(s)))
                hand.pointer(PointerAction::Move, p.x, p.y);
            hand.pointer(PointerAction::Release, s.back().x, s.back().y);
        }
        ASSERT_EQ(hand.glyph()->stroke, static_cast<int>(which)) << name;
        const TraceStroke& s = room.strokes[which];
        const TracePoint p = trace::point_at(s, from), q = trace::point_at(s, to);
        std::vector<TracePoint> finger = along(s, 0, from);
        const double across = std::hypot(q.x - p.x, q.y - p.y);
        for (double d = 8; d < across; d += 8)
            finger.push_back({p.x + (q.x - p.x) * d / across, p.y + (q.y - p.y) * d / across});
        for (const TracePoint r : along(s, to, trace::path_length(s))) finger.push_back(r);
        hand.pointer(PointerAction::Press, finger.front().x, finger.front().y);
        for (const TracePoint r : finger) hand.pointer(PointerAction::Move, r.x, r.y);
        hand.pointer(PointerAction::Release, finger.back().x, finger.back().y);
        EXPECT_EQ(hand.glyph()->stroke, static_cast<int>(which))
            << name << " cut from " << from << " to " << to;
        EXPECT_LT(hand.glyph()->along, to) << name;
    }
}

TEST(TraceModels, AToddlersRandomDragsCompleteNoGlyph) {
    // 10^6 actions over the tracing rooms, a share each.
    const auto rooms = trace_rooms();
    const std::uint64_t each = 1'000'000 / rooms.size();
    int completed = 0;
    std::uint64_t actions = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Played p = toddler(*rooms[i], each, 100 + i);
        completed += p.completed;
        actions += p.actions;
        EXPECT_EQ(p.completed, 0) << rooms[i]->name;
    }
    EXPECT_GE(actions, 1'000'000u - rooms.size() * 64);
    EXPECT_EQ(completed, 0);
}

TEST(TraceModels, ACarefulButUnsteadyChildCompletesEveryGlyph) {
    for (const Room* room : trace_rooms())
        for (std::uint64_t seed : {1, 2, 3})
            EXPECT_TRUE(careful_child(*room, seed)) << room->name << " seed " << seed;
}

}  // namespace
}  // namespace tb::test
