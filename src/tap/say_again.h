// The say-again button, `obj_say_again_btn`: the room's question, said again. It stands in every
// activity room. A tap clicks and wiggles like every button, and when the wiggle ends the room's
// question is said again from its first sound, with the gaps of the room's prompt; in a room with
// a word picture the word follows the question, at the start of the room as well. The question
// also comes again when the child has pressed nothing for a while (at most twice in a row), and
// when a full-screen ad has gone or failed to show.
#pragma once

#include "flow/celebration.h"
#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::tap {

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
