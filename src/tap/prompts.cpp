#include "tap/prompts.h"

namespace tb::tap {

void define_prompts(Registry& registry) {
    (void)registry;
}

}  // namespace tb::tap
