// Which of the game's sounds are effects (the click, the wrong-answer sound) rather than voices,
// for the parents' two volumes. The same split as the `kind` column of content/sounds.tsv.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tb::parents {

inline constexpr std::array<std::string_view, 2> kEffectSounds{"snd_button", "snd_no"};

inline bool is_effect(std::string_view sound) {
    return std::find(kEffectSounds.begin(), kEffectSounds.end(), sound) != kEffectSounds.end();
}

}  // namespace tb::parents
