// The 26 activity runs: each a stretch of the room order from its first to its last room,
// opened at its first room by its category button. The celebration tests the current room
// against the last rooms in this order and, at the first match, goes back to that run's
// first room (a run wraps); the category buttons are defined from the same rows.
#pragma once

#include <array>
#include <string_view>

namespace tb::flow {

struct ActivityRun {
    std::string_view name;
    std::string_view last_room;
    std::string_view first_room;
    std::string_view button;
};

inline constexpr std::array<ActivityRun, 26> kActivityRuns{{
    {"Find the number", "rm_find_room_50", "rm_find_room_01", "obj_numbers"},
    {"Find the letter", "rm_find_alphabet_z", "rm_find_alphabet_a", "obj_alphabet"},
    {"Big and small numbers", "rm_find_big_small_num_30", "rm_find_big_small_num_01",
     "obj_big_small_number"},
    {"Missing letters", "rm_spell_missing_king", "rm_spell_missing_ant", "obj_missing_letters"},
    {"Spell the word", "rm_spell_van", "rm_spell_ant", "obj_spellings"},
    {"Number shadows", "rm_shadow_match_15", "rm_shadow_match_1", "obj_numbers_shadow"},
    {"Alphabet shadows", "rm_shadow_match_alpha_9", "rm_shadow_match_alpha_1",
     "obj_alphabet_shadow"},
    {"Animals", "rm_animals_21", "rm_animals_01", "obj_animals"},
    {"How many", "rm_how_many_10", "rm_how_many_1", "obj_how_many"},
    {"Shapes", "rm_find_shape_triangle", "rm_find_shape_arrow", "obj_shapes"},
    {"Colors", "rm_find_color_30", "rm_find_color_01", "obj_find_color"},
    {"Opposites", "rm_oppisite_10", "rm_oppisite_01", "obj_opposite"},
    {"Telling the time", "rm_clock_11", "rm_clock_01", "obj_time"},
    {"Vehicles", "rm_find_vehicles_09", "rm_find_vehicles_01", "obj_vehicles"},
    {"Fruits", "rm_find_fruits_13", "rm_find_fruits_01", "obj_fruits"},
    {"Vegetables", "rm_find_vegetables_11", "rm_find_vegetables_01", "obj_vegetables"},
    {"Classroom objects", "rm_classroom_objects_11", "rm_classroom_objects_01",
     "obj_classroom_objects"},
    {"Odd and even numbers", "rm_odd_even_number_20", "rm_odd_even_number_01", "obj_odd_and_even"},
    {"Numbers in sequence", "rm_num_mising_seq_08", "rm_num_mising_seq_01", "obj_sequence"},
    {"Picture shadows", "rm_shadow_match_object_09", "rm_shadow_match_object_01",
     "obj_shadow_match"},
    {"Finger counting", "rm_finger_counting_10", "rm_finger_counting_01", "obj_finger_counting"},
    {"Phonics", "rm_phonics_z", "rm_phonics_a", "obj_phonics"},
    {"Capital and small letters", "rm_capital_small_letters_y", "rm_capital_small_letters_a",
     "obj_capital_letters"},
    {"Biggest and smallest", "rm_biggest_smallest_08", "rm_biggest_smallest_01",
     "obj_biggest_smallest"},
    {"Trace the letters", "rm_trace_lower_z", "rm_trace_upper_a", "obj_trace_letters"},
    {"Trace the numbers", "rm_trace_number_20", "rm_trace_number_0", "obj_trace_numbers"},
}};

}  // namespace tb::flow
