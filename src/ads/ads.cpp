#include "ads/ads.h"

namespace tb::ads {

void define_ads(Registry& registry) {
    define_admob(registry);
    define_placements(registry);
    define_store_buttons(registry);
}

}  // namespace tb::ads
