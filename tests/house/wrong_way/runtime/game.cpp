// A runtime file that reaches up into a family.
#include "tap/answers.h"
#include "runtime/game.h"
