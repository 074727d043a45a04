#include "drag/boards.h"

namespace tb::drag {

void define_boards(Registry& registry, const flow::Celebration& celebration) {
    (void)registry;
    (void)celebration;
}

}  // namespace tb::drag
