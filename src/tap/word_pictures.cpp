#include "tap/word_pictures.h"

namespace tb::tap {

void define_word_pictures(Registry& registry) {
    (void)registry;
}

}  // namespace tb::tap
