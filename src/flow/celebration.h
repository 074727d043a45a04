// The celebration that ends a question: `obj_particle_controller`, created where the question
// was answered, waits 20 frames and then 70 more, and changes room: from the last room of an
// activity run back to its first room, from any other room to the next room of the order.
// The praise voice is one of eight recordings, picked at random.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::flow {

inline constexpr int kCelebrationFirstWait = 20;
inline constexpr int kCelebrationSecondWait = 70;

inline constexpr std::array<std::string_view, 8> kPraiseVoices{
    "snd_amazing",  "snd_correct", "snd_excellent", "snd_extrodinary",
    "snd_good_job", "snd_great",   "snd_yes",       "snd_wow"};

// What the objects that end a question need: the celebration object and the praise voice.
struct Celebration {
    KindId controller = 0;
    std::array<SoundId, kPraiseVoices.size()> praise{};
    std::vector<std::pair<RoomRef, RoomRef>> wraps;  // last room -> first room, in table order
};

// Creates one celebration object at (x, y), depth 0.
void start_celebration(Game& game, const Celebration& c, double x, double y);
// Plays one of the praise voices, each with chance 1/8, at priority 1.
void play_praise(Game& game, const Celebration& c);

// Defines `obj_particle_controller` and returns what its users need.
const Celebration& define_celebration(Registry& registry);

}  // namespace tb::flow
