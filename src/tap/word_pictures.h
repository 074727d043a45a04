// The 40 word pictures that say their word when tapped. A Press makes the picture 0.05 bigger
// on each axis and silences its word; the Release gives it back its rest scale and says the
// word 4 frames later.
#pragma once

#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::tap {

struct RestScaleVars {
    double dx = 1;  // the drawing scale the instance came into being with
    double dy = 1;
};

inline constexpr double kWordPictureGrowth = 0.05;
inline constexpr int kWordDelay = 4;     // from the Release to the word
inline constexpr int kWordPriority = 0;  // the word is said at this priority

struct WordPicture {
    SoundId word;
};

// The one behaviour of every word picture.
extern const Behaviour kWordPictureBehaviour;

// The word of a word picture; null for an object that is not one.
inline const WordPicture* word_picture_of(const ObjectKind& kind) {
    return kind.behaviour == &kWordPictureBehaviour ? static_cast<const WordPicture*>(kind.row)
                                                    : nullptr;
}

void define_word_pictures(Registry& registry);

}  // namespace tb::tap
