// The tracing room: `obj_trace_glyph` shows a letter or number as a pale track and the child
// draws it with a finger, stroke by stroke, in the order the content gives (school print order,
// docs/tracing.md). Its strokes are the content's (the room's `strokes`), read at Create.
//
// - Each stroke has a start dot (numbered when the glyph has several strokes) and an arrow
//   beside it, pointing the way the stroke goes. When the room opens, and again when the
//   question is said again, a guide dot travels the first stroke not yet drawn, once.
// - A press within `kStartReach` of where the stroke's ink ends (its start dot, before any ink)
//   starts drawing. While the finger stays within the tolerance of the stroke's path, the ink
//   follows it along the path as far as it has come, never more than `kCatchUp` stretches of
//   `kAheadReach` past the ink in one frame and never back. Where the finger is along the path
//   is found from the ink: the place the path comes nearest to it while it comes ever nearer,
//   so that the ink never cuts across to another part of the path; where that place is behind
//   the ink (a finger to the inside of a sharp turn, gone round it), the place round the turn,
//   within `kAheadReach`, where the path comes nearer the finger again, if the path up to it
//   stays within the tolerance of the finger. A finger further than the tolerance
//   from the path stops the ink, silently, until it lifts and touches near the ink's end again; the
//   tolerance widens by `kToleranceStep` after each such slip, to `kMostTolerance`. A finger that
//   goes back along the path `kBackReach` behind the ink, and is further than the tolerance from
//   the ink's end (rubbing to and fro), stops the ink in the same way, but widens nothing; a
//   finger behind the ink but nearer than that waits for the ink. Lifting keeps the ink.
// - A stroke is done when its ink comes within `kEndSlack` of its end; the next stroke's start
//   dot then pulses (a finger already there draws on). When the last stroke is done the room
//   is celebrated, with the praise, and moves on like every room; a letter's room first says
//   the letter's word as the phonics run says it ("A is for apple", an `IsFor`).
#pragma once

#include <functional>
#include <vector>

#include "flow/celebration.h"
#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::trace {

inline constexpr double kFirstTolerance = 66;  // room pixels from the path, before any slip
inline constexpr double kToleranceStep = 8;
inline constexpr double kMostTolerance = 98;
inline constexpr double kStartReach = 44;  // how near the ink's end a touch draws on
inline constexpr double kAheadReach = 32;  // the most the ink goes on in one stretch, a
                                           // turn's worth at a sharp turn
inline constexpr int kCatchUp = 4;         // stretches in one frame, towards a fast finger
inline constexpr double kBackReach = 80;   // how far behind the ink the finger's place is
                                           // looked for; a finger as far back as this, and
                                           // further than the tolerance from the ink's end,
                                           // is rubbing, not drawing
inline constexpr double kEndSlack = 10;
inline constexpr double kInkSpacing = 8;   // between the dots the ink is drawn with
inline constexpr int kMostInkDots = 480;   // a long glyph's ink spaces its dots wider
inline constexpr double kGuideSpeed = 5;   // the guide dot's room pixels per frame
inline constexpr int kGuideWait = 45;      // frames from the room's start to the guide
inline constexpr double kArrowAlong = 70;  // the arrow stands this far along its stroke
inline constexpr int kPulseFrames = 40;    // one swell and settle of the next stroke's dot

// The most instances a tracing glyph makes: the touch pad, the guide, a start dot and an arrow
// a stroke, and the ink.
inline constexpr int kMostMade = 2 + 2 * 4 + kMostInkDots + 4;

// What a letter's room says once the letter is traced, before the praise: the letter, "is
// for" `gap` frames later (the phonics run's gap for that letter), the word `kIsForFrames`
// after that, and the praise `word_frames` after the word.
inline constexpr int kIsForFrames = 50;  // "is for" lasts 0.71 s
struct IsFor {
    KindId prompt = 0;  // the room's prompt, which names the letter
    SoundId letter = 0, is_for = 0, word = 0;
    int gap = 0;
    int word_frames = 0;
};

// The sprite of the touch pad, which shows nothing.
inline constexpr std::string_view kPadSprite = "spr_trace_pad";

// The tolerance after `slips` slips.
inline double tolerance_after(int slips) {
    const double t = kFirstTolerance + kToleranceStep * slips;
    return t < kMostTolerance ? t : kMostTolerance;
}

// The instance variables of the glyph.
struct TraceVars {
    int stroke = 0;    // the stroke being drawn; the stroke count once all are done
    double along = 0;  // how far its ink has come along its path
    double inked = 0;  // its ink dots are placed up to here
    double spacing = kInkSpacing;
    int slips = 0;         // times the finger left the track in this room
    bool down = false;     // the finger is down
    bool drawing = false;  // ... and drawing: it touched near the ink's end and kept to the track
    bool done = false;
    int saying = -1;              // the `IsFor` being said once the glyph is done, or -1
    int said = 0;                 // frames since it began
    int pulse = 0;                // frames the next stroke's dot has pulsed
    bool asker_wiggling = false;  // the say-again button was wiggling at the last Step
    int asker_unanswered = 0;     // its questions said again unanswered, at the last Step
};

// A start dot's and an arrow's variables: which stroke they belong to.
struct TraceMarkVars {
    int stroke = 0;
};
// The guide dot's: how far along the stroke it has come.
struct TraceGuideVars {
    int stroke = 0;
    double along = 0;
};

extern const Behaviour kTraceGlyph;

inline bool is_trace_glyph(const ObjectKind& kind) {
    return kind.behaviour == &kTraceGlyph;
}

// The glyph's variables, or null for an instance that is not a tracing glyph.
inline const TraceVars* trace_vars_of(const Game& game, const Instance& inst) {
    return is_trace_glyph(game.kind_of(inst)) ? inst.vars.get_if<TraceVars>() : nullptr;
}

// The tracing glyph, its parts, its prompts and the menu page of the tracing runs.
void define_trace(Registry& registry, const flow::Celebration& celebration);
// The tracing glyph and its parts; `the_rest` defines what comes after the parts (the prompts)
// and returns what each letter's room says once traced.
void define_trace_glyph(Registry& registry, const flow::Celebration& celebration,
                        const std::function<std::vector<IsFor>()>& the_rest);

}  // namespace tb::trace
