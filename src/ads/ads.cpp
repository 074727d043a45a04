#include "ads/ads.h"

namespace tb::ads {

void define_ads(Registry& registry) {
    (void)registry;
}

}  // namespace tb::ads
