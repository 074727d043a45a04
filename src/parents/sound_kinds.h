// Which of the game's sounds are effects (the click, the wrong-answer sound) rather than voices,
// for the parents' two volumes. The list is the content's (content/game.json, "effect_sounds",
// the rows of content/sounds.tsv whose kind is `effect`): the build reads it from there.
#pragma once

#include <span>
#include <string_view>

namespace tb::parents {

extern const std::span<const std::string_view> kEffectSounds;

bool is_effect(std::string_view sound);

}  // namespace tb::parents
