#include "replay/autoplay.h"

#include <algorithm>
#include <string_view>

#include "drag/piece.h"
#include "tap/answers.h"
#include "tap/say_again.h"
#include "trace/path.h"
#include "trace/trace_glyph.h"

namespace tb::replay {
namespace {

std::pair<double, double> centre(const Game& game, const Instance& inst) {
    if (auto box = game.bounding_box(inst))
        return {(box->left + box->right) / 2, (box->top + box->bottom) / 2};
    return {inst.x, inst.y};
}

}  // namespace

bool Autoplay::prompt_finished(const Game& game) const {
    // The prompt has spoken its last sound once no instance of the room waits on a timer (the
    // ad controller, which lives on across rooms, keeps its own timer and does not count; nor
    // does the say-again button's wait for a press, which runs as long as nothing is pressed).
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        const ObjectKind& kind = game.kind_of(inst);
        if (!inst.alive || kind.persistent) continue;
        for (int t = 0; t < kTimerCount; ++t) {
            if (t == tap::kWaitTimer && tap::is_say_again(kind)) continue;
            if (inst.timers[t] > 0) return false;
        }
    }
    return true;
}

// The finger's pace along a stroke, in room pixels a frame.
inline constexpr double kTracePace = 8;

bool Autoplay::act(Game& game) {
    // A glyph to trace: the finger goes down on the first stroke not yet drawn.
    for (const auto& owned : game.instances()) {
        if (!owned->alive) continue;
        const trace::TraceVars* v = trace::trace_vars_of(game, *owned);
        const auto& strokes = game.room().strokes;
        if (!v || v->done || v->stroke >= static_cast<int>(strokes.size())) continue;
        m_stroke = v->stroke;
        m_along = v->along;
        const TracePoint p = trace::point_at(strokes[static_cast<std::size_t>(m_stroke)], m_along);
        game.queue_pointer({PointerAction::Press, p.x, p.y});
        m_step = Step::Trace;
        return true;
    }
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        if (!inst.alive) continue;
        const ObjectKind& kind = game.kind_of(inst);
        if (tap::answer_kind(kind) == tap::AnswerKind::Right || kind.name == "obj_play_btn") {
            auto [x, y] = centre(game, inst);
            game.queue_pointer({PointerAction::Press, x, y});
            game.queue_pointer({PointerAction::Release, x, y});
            m_step = Step::Wait;
            return true;
        }
    }
    // A piece and a shadow it fits: press on the piece now, carry it over the next frames.
    for (const auto& owned : game.instances()) {
        const Instance& piece = *owned;
        if (!piece.alive) continue;
        const drag::Piece* p = drag::piece_of(game.kind_of(piece));
        if (!p) continue;
        for (KindId shadow : p->shadows) {
            const Instance* target = game.first_instance(shadow);
            if (!target) continue;
            auto [px, py] = centre(game, piece);
            std::tie(m_to_x, m_to_y) = centre(game, *target);
            game.queue_pointer({PointerAction::Press, px, py});
            m_step = Step::Drag;
            return true;
        }
    }
    return false;
}

void Autoplay::before_frame(Game& game, TraceRecorder&, std::uint64_t) {
    if (game.room_index() != m_room) {
        m_room = game.room_index();
        m_step = Step::Listen;
        m_quiet = 0;
    }
    switch (m_step) {
        case Step::Listen:
            // A child listens to the whole prompt, and a moment more.
            m_quiet = prompt_finished(game) ? m_quiet + 1 : 0;
            if (m_quiet >= 20) m_step = Step::Act;
            break;
        case Step::Act:
            if (!act(game)) m_step = Step::Wait;
            break;
        case Step::Drag:
            game.queue_pointer({PointerAction::Move, m_to_x, m_to_y});
            m_step = Step::Drop;
            break;
        case Step::Drop:
            game.queue_pointer({PointerAction::Release, m_to_x, m_to_y});
            m_step = Step::Act;
            break;
        case Step::Trace: {
            const auto& strokes = game.room().strokes;
            if (m_stroke >= static_cast<int>(strokes.size())) {
                m_step = Step::Wait;
                break;
            }
            const trace::Path path = strokes[static_cast<std::size_t>(m_stroke)];
            const double length = trace::path_length(path);
            m_along = std::min(length, m_along + kTracePace);
            const TracePoint p = trace::point_at(path, m_along);
            if (m_along < length) {
                game.queue_pointer({PointerAction::Move, p.x, p.y});
            } else {
                // At the stroke's end the finger lifts, and goes down on the next stroke.
                game.queue_pointer({PointerAction::Release, p.x, p.y});
                m_step = Step::Act;
            }
            break;
        }
        case Step::Wait:
            break;
    }
}

}  // namespace tb::replay
