// A runtime file that reaches up into a family.
#include <nlohmann/json.hpp>
#include "tap/answers.h"
#include "runtime/game.h"
