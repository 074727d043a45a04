// The 40 word pictures that say their word when tapped.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::tap {

void define_word_pictures(Registry& registry);

}  // namespace tb::tap
