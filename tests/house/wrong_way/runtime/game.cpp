// A runtime file that reaches up into a family, and into the JSON library.
#include <nlohmann/json.hpp>

#include "tap/answers.h"

#include "runtime/game.h"
