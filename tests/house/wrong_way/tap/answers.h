#include "runtime/game.h"
