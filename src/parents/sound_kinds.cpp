// The effect sounds, as the build read them from content/game.json.
#include "parents/sound_kinds.h"

#include <algorithm>
#include <array>

namespace tb::parents {
namespace {

#include "effect_sounds.inc"

}  // namespace

constinit const std::span<const std::string_view> kEffectSounds{kEffects};

bool is_effect(std::string_view sound) {
    return std::find(kEffectSounds.begin(), kEffectSounds.end(), sound) != kEffectSounds.end();
}

}  // namespace tb::parents
