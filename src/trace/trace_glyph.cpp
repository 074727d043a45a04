// The tracing glyph and the parts it makes: the touch pad that hears every press and release in
// the room, the start dots, the arrows, the guide dot and the ink.
#include "trace/trace_glyph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tap/say_again.h"
#include "trace/path.h"

namespace tb::trace {
namespace {

// Depths relative to the glyph's track: the arrows, then the ink over them, the start dots
// over the ink and the guide over everything of the glyph; the pad lies behind it all.
inline constexpr double kPadBehind = 10;
inline constexpr double kArrowAbove = 1;
inline constexpr double kInkAbove = 2;
inline constexpr double kDotAbove = 3;
inline constexpr double kGuideAbove = 4;
inline constexpr int kArrowHeadings = 8;  // the arrow's pictures, an eighth of a turn apart
inline constexpr double kPulseReach = 0.18;
inline constexpr int kSayingPriority = 1;  // as the prompts' sounds

struct GlyphRow {
    KindId pad, ink, start_dot, arrow, guide, say_again;
    const flow::Celebration* celebration;
    std::vector<IsFor> is_for;
};
struct PartRow {
    KindId glyph;
};

Instance* glyph_of(Game& game, KindId glyph) {
    for (const auto& owned : game.instances())
        if (owned->alive && owned->kind == glyph) return owned.get();
    return nullptr;
}

const std::vector<TraceStroke>& strokes_of(const Game& game) {
    return game.room().strokes;
}

double distance_to(TracePoint p, double x, double y) {
    return std::hypot(p.x - x, p.y - y);
}

void start_guide(Game& game, Instance& self) {
    const auto& row = game.row<GlyphRow>(self);
    const TraceVars& v = self.var<TraceVars>();
    const auto& strokes = strokes_of(game);
    game.remove_all(row.guide);
    if (v.done || v.stroke >= static_cast<int>(strokes.size())) return;
    const TracePoint start = strokes[static_cast<std::size_t>(v.stroke)].front();
    Instance& guide = game.create(row.guide, start.x, start.y, self.depth - kGuideAbove);
    guide.vars.emplace<TraceGuideVars>({v.stroke, 0});
}

// Ink dots from where the ink was placed up to where it has come.
void lay_ink(Game& game, Instance& self, TraceVars& v, Path path) {
    const auto& row = game.row<GlyphRow>(self);
    while (v.inked <= v.along) {
        const TracePoint p = point_at(path, v.inked);
        game.create(row.ink, p.x, p.y, self.depth - kInkAbove);
        v.inked += v.spacing;
    }
}

void celebrate(Game& game, Instance& self) {
    const auto& row = game.row<GlyphRow>(self);
    flow::start_celebration(game, *row.celebration, self.x, self.y);
    flow::play_praise(game, *row.celebration);
}

// The `IsFor` of the room's prompt, or -1.
int saying_of(const Game& game, const GlyphRow& row) {
    for (const auto& owned : game.instances()) {
        if (!owned->alive) continue;
        for (std::size_t i = 0; i < row.is_for.size(); ++i)
            if (row.is_for[i].prompt == owned->kind) return static_cast<int>(i);
    }
    return -1;
}

// "A is for apple", a frame at a time, then the praise.
void go_on_saying(Game& game, Instance& self, TraceVars& v) {
    const IsFor& s = game.row<GlyphRow>(self).is_for[static_cast<std::size_t>(v.saying)];
    ++v.said;
    if (v.said == s.gap) game.play(s.is_for, kSayingPriority);
    if (v.said == s.gap + kIsForFrames) game.play(s.word, kSayingPriority);
    if (v.said == s.gap + kIsForFrames + s.word_frames) {
        v.saying = -1;
        celebrate(game, self);
    }
}

void finish_stroke(Game& game, Instance& self, TraceVars& v) {
    const auto& row = game.row<GlyphRow>(self);
    const auto& strokes = strokes_of(game);
    const Path path = strokes[static_cast<std::size_t>(v.stroke)];
    const TracePoint end = path.back();
    game.create(row.ink, end.x, end.y, self.depth - kInkAbove);
    ++v.stroke;
    v.along = v.inked = 0;
    v.pulse = 0;
    v.drawing = false;
    if (v.stroke >= static_cast<int>(strokes.size())) {
        v.done = true;
        game.remove_all(row.guide);
        v.saying = saying_of(game, row);
        if (v.saying < 0) {
            celebrate(game, self);
        } else {
            game.play(row.is_for[static_cast<std::size_t>(v.saying)].letter, kSayingPriority);
        }
        return;
    }
    // A finger already at the next stroke's start draws on.
    const TracePoint next = strokes[static_cast<std::size_t>(v.stroke)].front();
    v.drawing = v.down && distance_to(next, game.pointer_x(), game.pointer_y()) <= kStartReach;
}

// The ink follows a finger at (x, y).
void follow(Game& game, Instance& self, TraceVars& v, double x, double y) {
    const auto& strokes = strokes_of(game);
    if (v.done || v.stroke >= static_cast<int>(strokes.size())) return;
    const Path path = strokes[static_cast<std::size_t>(v.stroke)];
    const double length = path_length(path);
    // The ink goes on a stretch at a time towards the finger, for a finger that moved fast.
    for (int stretch = 0; stretch < kCatchUp; ++stretch) {
        // Where the finger is along the path: the nearest place the path comes to from the
        // ink while it comes ever nearer, so that the ink never cuts across to another part of
        // the path; or, where that is not ahead, the place round a turn ahead that the finger
        // has gone to, if the path from the ink to it keeps within the tolerance.
        const double tolerance = tolerance_after(v.slips);
        const double ahead = v.along + kAheadReach;
        Nearest n = descend(path, x, y, v.along, std::max(0.0, v.along - kBackReach), ahead);
        if (n.along < v.along) {
            const Nearest turn = round_turn(path, x, y, v.along, ahead, tolerance);
            if (turn.along > v.along && turn.distance <= tolerance) n = turn;
        }
        if (n.distance > tolerance) {
            // Off the track: a slip when the finger itself strayed, not when the ink has only
            // come as near to it as it can.
            if (stretch > 0) break;
            v.drawing = false;
            ++v.slips;
            return;
        }
        // Gone back along the path as far as the ink looks behind it, and further than the
        // tolerance from the ink's end: the finger is rubbing back along the path. Nearer (beside
        // a sharp turn or where the stroke turns back on itself, the finger's nearest place may
        // lie behind ink the finger took round it), the ink waits.
        const Nearest ink = nearest_between(path, x, y, v.along, v.along);
        if (n.along <= v.along - kBackReach + 1e-6 && ink.distance > tolerance) {
            v.drawing = false;
            return;
        }
        if (n.along <= v.along) break;
        v.along = n.along;
    }
    if (v.along >= length - kEndSlack) v.along = length;
    lay_ink(game, self, v, path);
    if (v.along >= length) finish_stroke(game, self, v);
}

void press(Game& game, Instance& self) {
    TraceVars& v = self.var<TraceVars>();
    v.down = true;
    const auto& strokes = strokes_of(game);
    if (v.done || v.stroke >= static_cast<int>(strokes.size())) return;
    const Path path = strokes[static_cast<std::size_t>(v.stroke)];
    const double x = game.pointer_x(), y = game.pointer_y();
    v.drawing = distance_to(point_at(path, v.along), x, y) <= kStartReach;
    if (v.drawing) follow(game, self, v, x, y);
}

void release(Game& game, Instance& self) {
    TraceVars& v = self.var<TraceVars>();
    if (v.down && v.drawing) follow(game, self, v, game.pointer_x(), game.pointer_y());
    v.down = v.drawing = false;
}

void create_glyph(Game& game, Instance& self) {
    const auto& row = game.row<GlyphRow>(self);
    TraceVars& v = self.vars.emplace<TraceVars>();
    const auto& strokes = strokes_of(game);
    double total = 0;
    for (const TraceStroke& s : strokes) total += path_length(s);
    v.spacing = std::max(kInkSpacing, total / (kMostInkDots - 1));
    const Room& room = game.room();
    game.create(row.pad, room.width / 2, room.height / 2, self.depth + kPadBehind);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const Path path = strokes[i];
        const TracePoint start = path.front();
        // Where dots overlap, the dot of the stroke drawn first lies on top.
        const double above = kDotAbove + 0.01 * static_cast<double>(strokes.size() - i);
        Instance& dot = game.create(row.start_dot, start.x, start.y, self.depth - above);
        dot.image_speed = 0;
        dot.image_index = strokes.size() > 1 ? static_cast<double>(i + 1) : 0;
        dot.vars.emplace<TraceMarkVars>({static_cast<int>(i)});
        const double along = std::min(kArrowAlong, path_length(path) / 2);
        const TracePoint at = point_at(path, along);
        Instance& arrow = game.create(row.arrow, at.x, at.y, self.depth - kArrowAbove);
        const double turn = heading_at(path, along) / (2 * std::numbers::pi);
        arrow.image_speed = 0;
        arrow.image_index = static_cast<double>(
            static_cast<int>(std::lround(turn * kArrowHeadings) + kArrowHeadings) % kArrowHeadings);
        arrow.vars.emplace<TraceMarkVars>({static_cast<int>(i)});
    }
    game.set_timer(self, 0, kGuideWait);
}

// The question said again (the say-again button's wiggle has just ended, or it asked again
// after a wait) shows the guide again.
void watch_the_question(Game& game, Instance& self, TraceVars& v) {
    const auto& row = game.row<GlyphRow>(self);
    const Instance* asker = game.first_instance(row.say_again);
    const auto* a = asker ? asker->vars.get_if<tap::SayAgainVars>() : nullptr;
    if (!a) return;
    const bool asked =
        (v.asker_wiggling && !a->wiggle.wiggle) || a->unanswered > v.asker_unanswered;
    v.asker_wiggling = a->wiggle.wiggle;
    v.asker_unanswered = a->unanswered;
    if (asked) start_guide(game, self);
}

void step_glyph(Game& game, Instance& self) {
    TraceVars& v = self.var<TraceVars>();
    watch_the_question(game, self, v);
    if (v.saying >= 0) go_on_saying(game, self, v);
    if (v.done) return;
    if (v.down && v.drawing) follow(game, self, v, game.pointer_x(), game.pointer_y());
    ++v.pulse;
}

}  // namespace

const Behaviour kTraceGlyph{
    .create = create_glyph,
    .step = step_glyph,
    .timer0 = start_guide,
};

namespace {

const Behaviour kPad{
    .press =
        [](Game& game, Instance& self) {
            if (Instance* glyph = glyph_of(game, game.row<PartRow>(self).glyph))
                press(game, *glyph);
        },
    .release =
        [](Game& game, Instance& self) {
            if (Instance* glyph = glyph_of(game, game.row<PartRow>(self).glyph))
                release(game, *glyph);
        },
};

// A start dot or an arrow goes once its stroke is drawn; the dot of the next stroke to draw
// pulses while no ink is on its stroke yet.
const Behaviour kMark{
    .step =
        [](Game& game, Instance& self) {
            const Instance* glyph = glyph_of(game, game.row<PartRow>(self).glyph);
            const TraceVars* v = glyph ? glyph->vars.get_if<TraceVars>() : nullptr;
            const int mine = self.var<TraceMarkVars>().stroke;
            if (!v || v->stroke > mine) {
                game.remove(self);
                return;
            }
            double scale = 1;
            if (mine == v->stroke && v->stroke > 0 && v->inked == 0)
                scale = 1 + kPulseReach * std::sin(2 * std::numbers::pi * v->pulse / kPulseFrames);
            self.xscale = self.yscale = scale;
        },
};

const Behaviour kGuide{
    .step =
        [](Game& game, Instance& self) {
            TraceGuideVars& g = self.var<TraceGuideVars>();
            const auto& strokes = strokes_of(game);
            if (g.stroke >= static_cast<int>(strokes.size())) {
                game.remove(self);
                return;
            }
            const Path path = strokes[static_cast<std::size_t>(g.stroke)];
            g.along += kGuideSpeed;
            if (g.along > path_length(path)) {
                game.remove(self);
                return;
            }
            const TracePoint p = point_at(path, g.along);
            self.x = p.x;
            self.y = p.y;
        },
};

const Behaviour kInk{};

}  // namespace

void define_trace_glyph(Registry& registry, const flow::Celebration& celebration,
                        const std::function<std::vector<IsFor>()>& the_rest) {
    const KindId glyph = registry.kind("obj_trace_glyph");
    const PartRow* part = registry.keep(PartRow{glyph});
    GlyphRow row{};
    row.pad = registry.define("obj_trace_pad", kPad, part);
    row.ink = registry.define("obj_trace_ink", kInk, part);
    row.start_dot = registry.define("obj_trace_start", kMark, part);
    row.arrow = registry.define("obj_trace_arrow", kMark, part);
    row.guide = registry.define("obj_trace_guide", kGuide, part);
    // The writing lines a small letter stands on: a picture, behind the glyph.
    registry.define("obj_trace_lines", kInk, part);
    row.say_again = registry.kind("obj_say_again_btn");
    row.celebration = &celebration;
    row.is_for = the_rest();
    registry.define("obj_trace_glyph", kTraceGlyph, registry.keep(row));
}

}  // namespace tb::trace
