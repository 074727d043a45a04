// The wiggle: the squash-and-stretch press animation of buttons and right answers. A Release
// starts it; 20 Steps later (the Step of the Release's frame is the first) it ends with both
// drawing scales at exactly 1 and the object does what it is for, its action.
#pragma once

#include <optional>
#include <string>

#include "runtime/game.h"

namespace tb::flow {

// The instance variables of a wiggling object.
struct WiggleVars {
    int wiggles = 1;       // wide stretches still to come before the final settle
    double spd = 0.01;     // change of drawing scale per Step on each moving axis
    double range = 0.05;   // a stretched axis peaks at 1 + range
    char dir = 'y';        // phase: 'y' stretch tall, 'n' return to 1, 'x' stretch wide
    char dir_next = '\0';  // the phase after the current 'n'
    bool wiggle = false;   // the animation runs
};

// Create: the six wiggle variables at their starting values.
void wiggle_setup(Instance& self);
// Release: starts the animation; a running one goes on unchanged.
void wiggle_start(Instance& self);
// One Step of the machine. True when the wiggle ended in this Step: the caller runs its action.
bool wiggle_step(Instance& self);
// The same, for an object that keeps its wiggle variables among others of its own.
bool wiggle_step(Instance& self, WiggleVars& w);

// A button that wiggles, then acts. Every such button is this one behaviour; its row names
// the action, and what the action needs.
struct WiggleButton {
    using Action = void (*)(Game&, Instance&, const WiggleButton&);
    Action action = nullptr;
    RoomRef room = 0;              // for actions that go to a room
    std::string text;              // for actions that open or share an address
    std::optional<SoundId> click;  // played at priority 0 on every Release
};

extern const Behaviour kWiggleButton;

}  // namespace tb::flow
