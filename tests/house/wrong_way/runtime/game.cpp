// A runtime file that reaches up into a family.
#include "runtime/game.h"
#include "tap/answers.h"
