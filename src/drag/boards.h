// The picture, number sequence, alphabet and number boards: pieces, shadows and dummies.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::drag {

// Every board of the drag-to-match activities.
void define_boards(Registry& registry, const flow::Celebration& celebration);

// The families, one table each.
void define_picture_groups(Registry& registry, const flow::Celebration& celebration);
void define_number_sequences(Registry& registry, const flow::Celebration& celebration);
void define_shadow_boards(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::drag
