// The 40 word pictures that say their word when tapped. A Press makes the picture 0.05 bigger
// on each axis and silences its word; the Release gives it back its rest scale and says the
// word 4 frames later.
#pragma once

#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::tap {

inline constexpr double kWordPictureGrowth = 0.05;
inline constexpr int kWordDelay = 4;  // from the Release to the word

struct WordPicture {
    SoundId word;
};

// The one behaviour of every word picture.
extern const Behaviour kWordPictureBehaviour;

void define_word_pictures(Registry& registry);

}  // namespace tb::tap
