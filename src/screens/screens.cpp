#include "screens/screens.h"

namespace tb::screens {

void define_screens(Registry& registry, const flow::Celebration&) {
    define_title_screen(registry);
    define_buttons(registry);
    define_parents_button(registry);
}

}  // namespace tb::screens
