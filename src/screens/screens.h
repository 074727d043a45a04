// The title screen, the category buttons, the close and navigation buttons, the parents' button.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::screens {

// Every object of the screens and their navigation.
void define_screens(Registry& registry, const flow::Celebration& celebration);

// The play button, the sleeping and the waking character and the sleep picture.
void define_title_screen(Registry& registry);
// The 32 wiggling buttons: 24 category buttons, four close buttons, next, previous, restart and
// the main close button.
void define_buttons(Registry& registry);
// The parents' button of the main menu: it asks for the parents' corner.
void define_parents_button(Registry& registry);

}  // namespace tb::screens
