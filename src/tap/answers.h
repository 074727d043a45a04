#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::tap {

// The right answers `obj_alphabet_main_a`, `obj_apple_main`, `obj_find_color_purple_pencil_main`
// and the wrong answer `obj_alphabet_dump_a`.
void define_answers(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::tap
