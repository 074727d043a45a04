// The spoken prompts of the twelve prompt groups.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::tap {

void define_prompts(Registry& registry);

}  // namespace tb::tap
