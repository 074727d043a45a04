#pragma once

#include <cstdint>

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::tap {

struct ShakeVars {
    bool anim_run = false;  // the shake is running
    int anim_state = 0;     // 0 moving left, 1 moving right, 2 returning to the start
    int anim_v = 0;         // horizontal offset from the start position, in room pixels
};

// The right answers `obj_alphabet_main_a`, `obj_apple_main`, `obj_find_color_purple_pencil_main`
// and the wrong answer `obj_alphabet_dump_a`.
void define_answers(Registry& registry, const flow::Celebration& celebration);

enum class AnswerKind : std::uint8_t { None, Right, Wrong };

// Whether an object is a right answer, a wrong answer or no answer at all.
AnswerKind answer_kind(const ObjectKind& kind);

}  // namespace tb::tap
