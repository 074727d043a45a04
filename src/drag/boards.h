// The picture, number sequence, alphabet and number boards: pieces, shadows and dummies.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::drag {

void define_boards(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::drag
