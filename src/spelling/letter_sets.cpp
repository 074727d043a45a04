#include "spelling/letter_sets.h"

namespace tb::spelling {

void define_letter_sets(Registry& registry, const flow::Celebration& celebration) {
    (void)registry;
    (void)celebration;
}

}  // namespace tb::spelling
