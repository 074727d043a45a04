// One copy of an object in the running room.
#pragma once

#include <array>
#include <variant>

#include "runtime/ids.h"

namespace tb {

// The instance variables of the game's objects. Each object kind uses at most one of these
// sets; Create puts it in place.
struct WiggleVars {
    int wiggles = 1;       // wide stretches still to come before the final settle
    double spd = 0.01;     // change of drawing scale per Step on each moving axis
    double range = 0.05;   // a stretched axis peaks at 1 + range
    char dir = 'y';        // phase: 'y' stretch tall, 'n' return to 1, 'x' stretch wide
    char dir_next = '\0';  // the phase after the current 'n'
    bool wiggle = false;   // the animation runs
};

struct ShakeVars {
    bool anim_run = false;  // the shake is running
    int anim_state = 0;     // 0 moving left, 1 moving right, 2 returning to the start
    int anim_v = 0;         // horizontal offset from the start position, in room pixels
};

struct PieceVars {
    bool grab = false;  // the piece is held
};

struct RestScaleVars {
    double dx = 1;  // the drawing scale the instance came into being with
    double dy = 1;
};

struct AdControllerVars {
    double orientation = 0;  // the display orientation the controller last acted on
};

// The say-again button: its wiggle, and the question it says again, taken from the room.
struct SayAgainVars {
    static constexpr int kMostSounds = 4;  // a question of three sounds and the room's word
    WiggleVars wiggle;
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

using InstanceVars = std::variant<std::monostate, WiggleVars, ShakeVars, PieceVars, RestScaleVars,
                                  AdControllerVars, SayAgainVars>;

inline constexpr int kTimerCount = 3;
inline constexpr int kTimerOff = -1;

struct Instance {
    InstanceId id = 0;
    KindId kind = 0;
    bool alive = true;     // false from the moment it is removed
    bool hovered = false;  // the pointer was over it at the last pointer check (kept only for
                           // objects that handle Pointer leave)
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;  // where the content placed it or where it was created
    double depth = 0;
    double xscale = 1, yscale = 1;
    SpriteId sprite = kNoSprite;
    double image_index = 0;
    double image_speed = 1;
    std::array<int, kTimerCount> timers{kTimerOff, kTimerOff, kTimerOff};
    InstanceVars vars;

    template <class T>
    T& var() {
        if (!std::holds_alternative<T>(vars)) vars.emplace<T>();
        return std::get<T>(vars);
    }
};

}  // namespace tb
