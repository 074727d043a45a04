// Where the game plays each of its recordings: every prompt's chain with its group and frame
// delays, the praise voices and the word pictures. The voice checks read it to know which
// recordings follow one another and which words a recording must be told apart from.
#pragma once

#include <ostream>

#include "runtime/registry.h"

namespace tb::validate {

// One JSON line per place, in registry order:
//   {"place":"prompt","object":...,"group":...,"sounds":[...],"delays":[d1, d2],"wait":10}
//   {"place":"praise","sounds":[...]}
//   {"place":"word picture","object":...,"sounds":[word]}
void write_sound_places(const Registry& registry, std::ostream& out);

}  // namespace tb::validate
