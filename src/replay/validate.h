// Whole-content checks of the game's content, beyond what the loader refuses: the runs, the
// pictures and recordings, and a way out of every room.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::replay {

struct ValidateInputs {
    std::string content_dir;            // where the content's picture paths start
    std::set<std::string> sound_rows;   // the sounds the sound script records (empty: not checked)
    bool check_pictures = true;
};

// Every problem found, one line each, naming the room, sprite or sound.
std::vector<std::string> validate_content(const Registry& registry, const Content& content,
                                          const ValidateInputs& inputs);

// The names of the sound script's rows (content/sounds.tsv): the first column after the header.
std::set<std::string> read_sound_rows(const std::string& path);

}  // namespace tb::replay
