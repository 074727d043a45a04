// Whole-content checks of the game's content, beyond what the loader refuses: the runs, the
// pictures and recordings, a way out of every room, and the rules that keep every room fair
// (replay/content_rules.h; with the recordings, replay/sound_order.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate {

struct ValidateInputs {
    std::string content_dir;           // where the content's picture paths start
    std::set<std::string> sound_rows;  // the sounds the sound script records (empty: not checked)
    bool check_pictures = true;
    // Where the recordings are (the voices' build folder): the sounds of every prompt are then
    // measured to follow one another. Empty: not checked.
    std::string sounds_dir;
};

// Every problem found, one line each, naming the room, sprite or sound.
std::vector<std::string> validate_content(const Registry& registry, const Content& content,
                                          const ValidateInputs& inputs);

// The names of the sound script's rows (content/sounds.tsv): the first column after the header.
std::set<std::string> read_sound_rows(const std::string& path);

}  // namespace tb::validate
