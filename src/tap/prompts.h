// The spoken prompts of the twelve prompt groups. A prompt waits 10 frames after it comes into
// being, then says one, two or three recordings, each a fixed number of frames after the one
// before, all at priority 1; after its last sound it does nothing more.
#pragma once

#include <array>
#include <string_view>

#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::tap {

inline constexpr int kPromptWait = 10;     // from Create to the first sound
inline constexpr int kPromptPriority = 1;  // every sound of a chain

// One prompt object's chain: sound 1; sound 2 `delays[0]` frames later; sound 3 `delays[1]`
// frames after that, as far as `count` reaches. `group` names the prompt group it belongs to.
struct Prompt {
    std::string_view group;
    int count = 1;
    std::array<SoundId, 3> sounds{};
    std::array<int, 2> delays{};
};

// The one behaviour of every prompt object.
extern const Behaviour kPromptBehaviour;

// The chain of a prompt object; null for an object that is not a prompt.
inline const Prompt* prompt_of(const ObjectKind& kind) {
    return kind.behaviour == &kPromptBehaviour ? static_cast<const Prompt*>(kind.row) : nullptr;
}

void define_prompts(Registry& registry);

// The group name of the prompts that say one phrase.
inline constexpr std::string_view kSinglePhrasesGroup = "Single phrases";

}  // namespace tb::tap
