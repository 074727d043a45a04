// The sounds a room plays by itself when it opens (its spoken prompt, a voice that greets the
// menu), found by playing the room's first seconds on a quiet game of its own with no one
// touching it. The page fetches them with the room's pictures, before anything else, so that the
// prompt is there when the room asks for it.
#pragma once

#include <vector>

#include "runtime/game.h"

namespace tb::web {

// How long a room is played to find its opening sounds: four seconds at 60 frames a second,
// longer than any prompt takes to start.
inline constexpr int kOpeningFrames = 240;

// The sounds played in the room's first `frames` frames, each once, in the order first played;
// the search ends early when the room changes by itself.
std::vector<SoundId> opening_sounds(const Registry& registry, const Content& content,
                                    int room_index, int frames = kOpeningFrames);

}  // namespace tb::web
