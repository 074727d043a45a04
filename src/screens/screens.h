// The title screen, the category buttons, the close and navigation buttons.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::screens {

void define_screens(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::screens
