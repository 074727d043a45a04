#include "drag/boards.h"

namespace tb::drag {

void define_boards(Registry& registry, const flow::Celebration& celebration) {
    define_picture_groups(registry, celebration);
    define_number_sequences(registry, celebration);
    define_shadow_boards(registry, celebration);
}

}  // namespace tb::drag
