#include "screens/screens.h"

namespace tb::screens {

void define_screens(Registry& registry, const flow::Celebration& celebration) {
    (void)registry;
    (void)celebration;
}

}  // namespace tb::screens
