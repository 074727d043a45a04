// The say-again button. It takes the room's question from the room itself: the chain of the
// room's prompt object (its sounds and the frames between them, as the prompt says them) and,
// where the room has a word picture, the picture's word after it. It never changes the prompt
// or the picture: it says their sounds itself.
//
// How the room's own first question goes (Timer 2): the prompt says its first sound 10 frames
// after the room starts and its last one when its chain has run; the button follows along.
// Until the last sound has started, a tap or an ad that asks for the question again is kept,
// and the question comes again `kAfterQuestion` frames after that last sound, from its first
// sound. In a room with a word picture the word comes that many frames after the question, once.
//
// Saying the question again: every sound of the question (and word) is stopped first, so that
// no two copies overlap; then the first sound starts at once and each next one the prompt's gap
// later. When the last sound has started, the wait for a press begins (Timer 1): after the
// game's say-again delay with nothing pressed, the question comes again, at most twice in a row;
// a press anywhere starts the wait afresh. While a celebration stands, the wait says nothing.
#include "tap/say_again.h"

#include <array>
#include <string>
#include <string_view>

#include "flow/wiggle.h"
#include "tap/prompts.h"
#include "tap/word_pictures.h"

namespace tb::tap {
namespace {

struct SayAgainRow {
    std::string_view object;
    std::string_view click;
};

inline constexpr std::array<SayAgainRow, 1> kSayAgainButtons{{
    {"obj_say_again_btn", "snd_button"},
}};

// The results of the advertising SDK after which the question is said again: the full-screen
// ad that covered the game has gone, or it never came.
inline constexpr std::array<AdEventType, 2> kSayAgainAfterAd{
    AdEventType::InterstitialDismissed,
    AdEventType::InterstitialShowFailed,
};

// How far the room's own first question has come.
enum Stage : int {
    kBeforeQuestion = 0,  // the prompt has not said its first sound
    kQuestionSaying = 1,  // it has, and its last sound is still to come
    kQuestionSaid = 2,    // its last sound has started
};

SayAgainVars& vars(Instance& self) {
    return self.var<SayAgainVars>();
}

// Takes the question from the room's prompt and word picture, and returns the frames from the
// prompt's first sound to its last.
int take_question(const Game& game, SayAgainVars& v) {
    const Prompt* prompt = nullptr;
    const WordPicture* word = nullptr;
    for (const auto& owned : game.instances()) {
        if (!owned->alive) continue;
        const ObjectKind& kind = game.kind_of(*owned);
        if (!prompt) prompt = prompt_of(kind);
        if (!word) word = word_picture_of(kind);
    }
    v.count = v.question = 0;
    if (!prompt) return 0;
    int span = 0;
    for (int i = 0; i < prompt->count; ++i) {
        v.sounds[i] = prompt->sounds[i];
        v.priorities[i] = kPromptPriority;
        if (i + 1 < prompt->count) {
            v.gaps[i] = prompt->delays[i];
            span += prompt->delays[i];
        }
    }
    v.count = v.question = prompt->count;
    if (word) {
        v.gaps[v.count - 1] = kAfterQuestion;
        v.sounds[v.count] = word->word;
        v.priorities[v.count] = kWordPriority;
        ++v.count;
    }
    return span;
}

// The wait for a press, from now; none when the setting is off or the question has come again
// as often as it may without a press.
void wait_for_press(Game& game, Instance& self) {
    const SayAgainVars& v = vars(self);
    const bool waits = say_again_delay(game) > 0 && v.unanswered < kMostUnanswered;
    game.set_timer(self, kWaitTimer, waits ? say_again_delay(game) : 0);
}

// Says sound `index` of the question, and sets the next one going; after the last, the wait.
void say(Game& game, Instance& self, int index) {
    SayAgainVars& v = vars(self);
    if (index >= v.count) return;
    if (index == 0)
        for (int i = 0; i < v.count; ++i) game.stop(v.sounds[i]);
    game.play(v.sounds[index], v.priorities[index]);
    v.next = index + 1;
    if (v.next < v.count)
        game.set_timer(self, kSayTimer, v.gaps[index]);
    else
        wait_for_press(game, self);
}

void say_from_start(Game& game, Instance& self) {
    game.set_timer(self, kWaitTimer, 0);
    game.set_timer(self, kSayTimer, 0);
    say(game, self, 0);
}

// A tap or an ad asks for the question again: at once, or after the room's own first question.
void ask_again(Game& game, Instance& self) {
    SayAgainVars& v = vars(self);
    if (v.stage == kQuestionSaid)
        say_from_start(game, self);
    else
        v.asked_meanwhile = true;
}

bool celebrating(const Game& game, const Instance& self) {
    return game.exists(game.row<SayAgainButton>(self).celebration);
}

void create(Game& game, Instance& self) {
    self.vars.emplace<SayAgainVars>();
    game.set_timer(self, kFirstTimer, kPromptWait);
}

// Follows the room's own first question: its first sound, then its last.
void first_question(Game& game, Instance& self) {
    SayAgainVars& v = vars(self);
    if (v.stage == kBeforeQuestion) {
        v.stage = kQuestionSaying;
        const int span = take_question(game, v);
        if (span > 0) {
            game.set_timer(self, kFirstTimer, span);
            return;
        }
    }
    v.stage = kQuestionSaid;
    if (v.asked_meanwhile) {
        v.asked_meanwhile = false;
        v.next = 0;
        game.set_timer(self, kSayTimer, kAfterQuestion);
    } else if (v.question < v.count) {
        v.next = v.question;
        game.set_timer(self, kSayTimer, kAfterQuestion);
    } else {
        wait_for_press(game, self);
    }
}

void waited(Game& game, Instance& self) {
    if (say_again_delay(game) == 0) return;
    if (celebrating(game, self)) {
        wait_for_press(game, self);
        return;
    }
    ++vars(self).unanswered;
    say_from_start(game, self);
}

void release(Game& game, Instance& self) {
    SayAgainVars& v = vars(self);
    v.wiggle.wiggle = true;
    game.play(game.row<SayAgainButton>(self).click, 0);
    // What is left of a question being said again is not said: it comes anew after the wiggle.
    if (v.stage == kQuestionSaid) game.set_timer(self, kSayTimer, 0);
}

void step(Game& game, Instance& self) {
    SayAgainVars& v = vars(self);
    if (!flow::wiggle_step(self, v.wiggle)) return;
    // Ready for the next tap, which wiggles again.
    v.wiggle = flow::WiggleVars{};
    ask_again(game, self);
}

void pressed_anywhere(Game& game, Instance& self) {
    SayAgainVars& v = vars(self);
    v.unanswered = 0;
    // While the question is being said, the wait begins after its last sound.
    if (v.stage == kQuestionSaid && self.timers[kSayTimer] == kTimerOff) wait_for_press(game, self);
}

void ad_event(Game& game, Instance& self, const AdEvent& event) {
    bool again = false;
    for (AdEventType t : kSayAgainAfterAd) again = again || t == event.type;
    // Before the room's question has begun, it is still to come whole.
    SayAgainVars& v = vars(self);
    if (!again || v.stage == kBeforeQuestion || celebrating(game, self)) return;
    if (v.stage == kQuestionSaying) {
        v.asked_meanwhile = true;
        return;
    }
    // Ad events come before the frame's timers, and those count down a timer set now in this
    // same frame: Timer 0 set to 1 starts the question in this frame's timers, so that each
    // next sound still comes the prompt's gap later.
    game.set_timer(self, kWaitTimer, 0);
    v.next = 0;
    game.set_timer(self, kSayTimer, 1);
}

}  // namespace

const Behaviour kSayAgainBehaviour{
    .create = create,
    .step = step,
    .timer0 = [](Game& game, Instance& self) { say(game, self, vars(self).next); },
    .timer1 = waited,
    .timer2 = first_question,
    .release = release,
    .ad_event = ad_event,
    .global_press = pressed_anywhere,
};

void define_say_again(Registry& registry, const flow::Celebration& celebration) {
    for (const SayAgainRow& row : kSayAgainButtons)
        registry.define(
            row.object, kSayAgainBehaviour,
            registry.keep(SayAgainButton{registry.sound(row.click), celebration.controller}));
}

}  // namespace tb::tap
