// The two letter sets of the spelling boards.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::spelling {

void define_letter_sets(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::spelling
