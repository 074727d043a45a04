// The ad controller, the ad placement objects, the rate and share buttons.
#pragma once

#include "flow/celebration.h"
#include "runtime/registry.h"

namespace tb::ads {

void define_ads(Registry& registry);

}  // namespace tb::ads
