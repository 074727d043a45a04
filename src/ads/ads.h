// The ad controller, the ad placement objects, the rate and share buttons.
#pragma once

#include "runtime/ids.h"
#include "runtime/registry.h"

namespace tb::ads {

struct AdControllerVars {
    double orientation = 0;  // the display orientation the controller last acted on
};

// Defines every object of this subsystem.
void define_ads(Registry& registry);

// The pieces of define_ads, one per file.
void define_admob(Registry& registry);          // admob.cpp: obj_admob
void define_placements(Registry& registry);     // placements.cpp: banner and interstitial objects
void define_store_buttons(Registry& registry);  // store_buttons.cpp: rate and share buttons

}  // namespace tb::ads
