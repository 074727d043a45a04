// The say-again button, `obj_say_again_btn`: the room's question, said again. It stands in every
// activity room. A tap clicks and wiggles like every button, and when the wiggle ends the room's
// question is said again from its first sound, with the gaps of the room's prompt; in a room with
// a word picture the word follows the question, at the start of the room as well. The question
// also comes again when the child has pressed nothing for a while (at most twice in a row), and
// when a full-screen ad has gone or failed to show.
#pragma once

#include "flow/celebration.h"
#include "flow/wiggle.h"
#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::tap {

// How long the game waits, in frames, after a question was last said and nothing has been
// pressed, before it says the question again; 0: it does not. A setting of the player's, kept by
// the front end.
inline constexpr int kDefaultSayAgainDelay = 900;  // 15 s at 60 frames a second
struct SayAgainSettings {
    int delay = kDefaultSayAgainDelay;
};
inline void set_say_again_delay(Game& game, int frames) {
    game.family_state<SayAgainSettings>().delay = frames > 0 ? frames : 0;
}
inline int say_again_delay(const Game& game) {
    return game.family_state<SayAgainSettings>().delay;
}

// The say-again button: its wiggle, and the question it says again, taken from the room.
struct SayAgainVars {
    static constexpr int kMostSounds = 4;  // a question of three sounds and the room's word
    flow::WiggleVars wiggle;
    int count = 0;     // sounds of the question and the word, 0: the room has no question
    int question = 0;  // of these, the question's
    std::array<SoundId, kMostSounds> sounds{};
    std::array<int, kMostSounds> priorities{};
    std::array<int, kMostSounds - 1> gaps{};  // frames from each sound to the next
    int next = 0;                             // the sound Timer 0 says
    int unanswered = 0;            // questions said again since the last press, for the wait
    int stage = 0;                 // how far the room's own first question has come
    bool asked_meanwhile = false;  // asked for again while the room's first question was said
};

// Frames from the question's last sound to what follows it: the room's word, or the question
// again when it was asked for while the room's first question was being said. Time for the
// longest of the spelling rooms' questions, "Fill the missing letter.", to end.
inline constexpr int kAfterQuestion = 90;

// The timers of the button.
inline constexpr int kSayTimer = 0;    // the next sound of the question said again
inline constexpr int kWaitTimer = 1;   // the wait for a press, after the question's last sound
inline constexpr int kFirstTimer = 2;  // how far the room's own first question has come

// The most questions said again, one after another, while nothing is pressed.
inline constexpr int kMostUnanswered = 2;

struct SayAgainButton {
    SoundId click;       // played at priority 0 on every Release
    KindId celebration;  // while one stands, the wait says nothing
};

extern const Behaviour kSayAgainBehaviour;

inline bool is_say_again(const ObjectKind& kind) {
    return kind.behaviour == &kSayAgainBehaviour;
}

void define_say_again(Registry& registry, const flow::Celebration& celebration);

}  // namespace tb::tap
