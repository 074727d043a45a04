// The spoken prompts: every prompt object alone in a room, and what it says on which frame.
// The expected chains are written here from the prompt groups' rules, their objects and the
// objects that differ, independently of the game's own tables.
#include <map>
#include <set>

#include "support.h"
#include "tap/prompts.h"

namespace tb::test {
namespace {

// An expected chain: the sounds as "frame:name@priority", frames counted from the room start
// (the prompt's Create).
using Chain = std::vector<std::string>;

Chain said(std::initializer_list<std::pair<int, std::string>> sounds) {
    Chain c;
    for (const auto& [frame, sound] : sounds)
        c.push_back(std::to_string(frame) + ":" + sound + "@1");
    return c;
}

std::map<std::string, Chain> expected_prompts() {
    std::map<std::string, Chain> e;
    auto add = [&](const std::string& object, Chain chain) {
        ASSERT_TRUE(e.emplace(object, std::move(chain)).second) << object << " listed twice";
    };
    // Two-sound groups: object, sound 1 at 10, sound 2 at the given frame.
    auto two = [&](const std::string& object, const std::string& first, int second_at,
                   const std::string& second) {
        add(object, said({{10, first}, {second_at, second}}));
    };

    for (int n = 1; n <= 11; ++n) {
        const std::string s = std::to_string(n);
        two("obj_" + s + "_o_clock", "snd_find_the_clock", 110, "snd_" + s);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string l(1, c);
        two("obj_find_alphabet_title_" + l, "snd_lets_find_the_letter", 85, "snd_" + l);
        two("obj_" + l + "_is_for", "snd_" + l, 40, "snd_is_for");
    }
    for (int n = 1; n <= 50; ++n) {
        const std::string s = std::to_string(n);
        two("obj_find_num_title_" + s, "snd_lets_find_the_number", 75, "snd_" + s);
    }
    for (const char* a :
         {"bee",   "cat",    "cow",     "crab",   "dolphin",   "dragonfly", "duck",
          "eagle", "fish",   "fox",     "horse",  "jellyfish", "monkey",    "octopus",
          "owl",   "parrot", "peacock", "rabbit", "spider",    "starfish",  "tortoise"})
        two(std::string("obj_animals_title_") + a, "snd_lets_find_the", 70,
            std::string("snd_") + a);
    for (const char* v : {"airplane", "ambulance", "bike", "car", "helicopter", "police_car",
                          "school_bus", "train"})
        two(std::string("obj_find_") + v, "snd_find", 40, std::string("snd_") + v);
    two("obj_ice_cream_truck", "snd_find", 40, "snd_ice_cream_truck");
    for (const char* s : {"arrow", "circle", "crescent", "cross", "ellipse", "heart", "heptagon",
                          "hexagon", "octagon", "parallelogram", "pentagon", "rectangle", "rhombus",
                          "square", "star", "triangle"})
        two(std::string("obj_find_shapes_title_") + s, "snd_tap_on", 60, std::string("snd_") + s);
    for (const char* t :
         {"bag", "board", "book", "crayons", "pencil", "ruler", "scissors", "sharpener"})
        two(std::string("obj_on_") + t, "snd_tap_on", 53, std::string("snd_") + t);
    for (const char* t : {"eraser", "pen", "pencil_case"})
        two(std::string("obj_tap_on_") + t, "snd_tap_on", 53, std::string("snd_") + t);
    for (const char* f :
         {"apple",    "avocado",     "banana",    "beetroot",   "broccoli", "cabbage",
          "carrot",   "cauliflower", "corn",      "fig",        "grapes",   "lemon",
          "mushroom", "papaya",      "pear",      "pineapple",  "plum",     "pomegranate",
          "pumpkin",  "radish",      "raspberry", "strawberry", "tomato",   "watermelon"})
        two(std::string("obj_select_") + f, "snd_select", 45, std::string("snd_") + f);
    const std::vector<std::pair<std::string, std::string>> colours{
        {"black", "shoe"},     {"blue", "bag"},    {"blue", "balloon"},  {"blue", "book"},
        {"blue", "car"},       {"blue", "ice"},    {"blue", "kite"},     {"blue", "pencil"},
        {"blue", "umbrella"},  {"green", "bag"},   {"green", "car"},     {"green", "ice"},
        {"green", "umbrella"}, {"orange", "bus"},  {"orange", "car"},    {"pink", "balloon"},
        {"pink", "bus"},       {"purple", "book"}, {"purple", "pencil"}, {"red", "bag"},
        {"red", "balloon"},    {"red", "book"},    {"red", "bus"},       {"red", "car"},
        {"red", "ice"},        {"red", "kite"},    {"red", "shoe"},      {"red", "umbrella"},
        {"yellow", "bag"},     {"yellow", "book"}, {"yellow", "ice"},    {"yellow", "kite"},
        {"yellow", "pencil"},  {"yellow", "shoe"}};
    for (const auto& [colour, thing] : colours)
        add("obj_find_" + colour + "_color_" + thing, said({{10, "snd_select_the"},
                                                            {65, "snd_" + colour + "_colour"},
                                                            {115, "snd_" + thing}}));
    for (const char* t : {"books", "fish", "jellyfsh", "keys", "pants", "shoes", "socks", "stars",
                          "trucks", "umbrella"})
        add(std::string("obj_how_many_") + t, said({{10, "snd_how_many"},
                                                    {45, std::string("snd_") + t},
                                                    {85, "snd_you_see_on_the_screen"}}));

    // The objects that differ, each with its whole chain.
    const std::vector<std::pair<std::string, Chain>> differ{
        {"obj_c_is_for", said({{10, "snd_c"}, {50, "snd_is_for"}})},
        {"obj_w_is_for", said({{10, "snd_w"}, {60, "snd_is_for"}})},
        {"obj_x_is_for", said({{10, "snd_x"}, {45, "snd_is_for"}})},
        {"obj_z_is_for", said({{10, "snd_z"}, {45, "snd_is_for"}})},
        {"obj_animals_title_jellyfish", said({{10, "snd_lets_find_the"}, {70, "snd_Jellyfish"}})},
        {"obj_find_car", said({{10, "snd_find"}, {40, "snd_car_2"}})},
        {"obj_on_book", said({{10, "snd_tap_on"}, {53, "snd_book_2"}})},
        {"obj_tap_on_pen", said({{10, "snd_tap_on"}, {53, "snd_pen_2"}})},
        {"obj_find_blue_color_car",
         said({{10, "snd_select_the"}, {65, "snd_blue_colour"}, {115, "snd_car_2"}})},
        {"obj_find_green_color_car",
         said({{10, "snd_select_the"}, {65, "snd_green_colour"}, {115, "snd_car_2"}})},
        {"obj_find_orange_color_car",
         said({{10, "snd_select_the"}, {65, "snd_orange_colour"}, {115, "snd_car_2"}})},
        {"obj_find_red_color_car",
         said({{10, "snd_select_the"}, {65, "snd_red_colour"}, {115, "snd_car_2"}})},
        {"obj_find_blue_color_ice",
         said({{10, "snd_select_the"}, {65, "snd_blue_colour"}, {115, "snd_ice_cream"}})},
        {"obj_find_green_color_ice",
         said({{10, "snd_select_the"}, {65, "snd_green_colour"}, {115, "snd_ice_cream"}})},
        {"obj_find_red_color_ice",
         said({{10, "snd_select_the"}, {65, "snd_red_colour"}, {115, "snd_ice_cream"}})},
        {"obj_find_yellow_color_ice",
         said({{10, "snd_select_the"}, {65, "snd_yellow_colour"}, {115, "snd_ice_cream"}})},
        {"obj_find_orange_color_bus",
         said({{10, "snd_select_the"}, {65, "snd_orange_colour"}, {125, "snd_bus"}})},
        {"obj_how_many_fish",
         said({{10, "snd_how_many"}, {45, "snd_fish_2"}, {85, "snd_you_see_on_the_screen"}})},
        {"obj_how_many_jellyfsh",
         said({{10, "snd_how_many"}, {45, "snd_Jellyfish"}, {105, "snd_you_see_on_the_screen"}})},
        {"obj_how_many_umbrella",
         said({{10, "snd_how_many"}, {45, "snd_umbrellas"}, {85, "snd_you_see_on_the_screen"}})},
    };
    for (const auto& [object, chain] : differ) {
        auto it = e.find(object);
        EXPECT_NE(it, e.end()) << object << " is in no group";
        if (it != e.end()) it->second = chain;
    }

    const std::vector<std::pair<std::string, std::string>> singles{
        {"obj_arrange_in_sequence", "snd_numbers_in_sequence"},
        {"obj_count_with_fingers", "snd_lets_count_with_fingers"},
        {"obj_find_big_number_title", "snd_big_number"},
        {"obj_find_even_nuber", "snd_even_number"},
        {"obj_find_odd_numbers", "snd_odd_number"},
        {"obj_find_small_number_title", "snd_small_number"},
        {"obj_find_the_biggest", "snd_find_the_biggest_one"},
        {"obj_find_the_smallest", "snd_find_the_smallest_one"},
        {"obj_match_the_shadows_title", "snd_match_the_shadows"},
        {"obj_select_capital_letter", "snd_select_the_capital_letter"},
        {"obj_select_small_letter", "snd_select_the_small_letter"},
        {"obj_select_the_short_one", "snd_select_the_short_one"},
        {"obj_select_the_tall_one", "snd_select_the_tall_one"},
        {"obj_spell_missing_title", "snd_fill_the_missing_letter"},
        {"obj_spell_the_word", "snd_spell_the_word"},
        {"obj_tap_on_long_one", "snd_tap_on_long_one"},
        {"obj_tap_on_short_one", "snd_tap_on_short_one"},
        {"obj_which_is_big", "snd_big_animal"},
        {"obj_which_is_small", "snd_small_animal"},
        {"obj_who_is_old", "snd_select_old_man"},
        {"obj_who_is_young", "snd_select_young_boy"},
    };
    for (const auto& [object, sound] : singles) add(object, said({{10, sound}}));
    return e;
}

TEST(Prompts, EveryPromptSaysItsChainOnItsFrames) {
    const auto expected = expected_prompts();
    // Eleven groups of 11, 26, 26, 50, 21, 9, 16, 11, 24, 34 and 10 objects, and 21 phrases.
    ASSERT_EQ(expected.size(), 259u);
    for (const auto& [object, chain] : expected) {
        const Trace t = run(fixture({{"rm_question", {{object, 640, 100}}}}), "", frames(300));
        EXPECT_EQ(t.sounds(true), chain) << object;
    }
}

TEST(Prompts, NoOtherObjectIsAPrompt) {
    const auto expected = expected_prompts();
    const Registry& r = game_registry();
    std::set<std::string> prompts;
    for (std::size_t k = 0; k < r.kind_count(); ++k) {
        const ObjectKind& kind = r.at(static_cast<KindId>(k));
        // The tracing rooms' prompts are the tracing family's (trace_test.cpp).
        if (kind.behaviour == &tap::kPromptBehaviour &&
            static_cast<const tap::Prompt*>(kind.row)->group != "Tracing")
            prompts.insert(kind.name);
    }
    std::set<std::string> listed;
    for (const auto& [object, chain] : expected) listed.insert(object);
    EXPECT_EQ(prompts, listed);
}

TEST(Prompts, ATapOnAPromptDoesNothing) {
    const std::string content = fixture({{"rm_question", {{"obj_find_num_title_7", 640, 100}}}});
    const Trace t = run(content, "5 tap 640 100\n12 tap 640 100\n90 tap 640 100\n", frames(300));
    EXPECT_EQ(t.sounds(true), (Chain{"10:snd_lets_find_the_number@1", "75:snd_7@1"}));
}

TEST(Prompts, LeavingTheRoomStopsTheRestOfTheChain) {
    // The next button, tapped in frame 50, changes room in frame 69: between the second sound
    // (65) and the third (115). The sounds that started are not stopped.
    const std::string content = fixture(
        {{"rm_question", {{"obj_find_red_color_kite", 640, 100}, {"obj_next_btn", 1100, 700}}},
         {"rm_next", {}}});
    const Trace t = run(content, "50 tap 1100 700\n", frames(300));
    EXPECT_EQ(t.sounds(true),
              (Chain{"10:snd_select_the@1", "50:snd_button@0", "65:snd_red_colour@1"}));
    EXPECT_TRUE(t.of("stop_sound").empty());
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_question", "69:rm_next"}));
}

TEST(Prompts, AnsweringDoesNotStopThePrompt) {
    // The right answer, tapped in frame 1, is praised in frame 20; the prompt's second sound
    // still comes in frame 85, before the celebration changes room in frame 110.
    const std::string content =
        fixture({{"rm_question",
                  {{"obj_find_alphabet_title_q", 640, 100}, {"obj_alphabet_main_a", 400, 400}}},
                 {"rm_next", {}}});
    const Trace t = run(content, "1 tap 400 400\n", frames(300));
    const auto sounds = t.sounds(true);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0], "10:snd_lets_find_the_letter@1");
    EXPECT_EQ(sounds[1].substr(0, 3), "20:");  // the praise voice
    EXPECT_EQ(sounds[2], "85:snd_q@1");
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_question", "110:rm_next"}));
}

TEST(Prompts, EveryVisitOfTheRoomSpeaksAgain) {
    // The room is left by next in frame 20 and entered again by previous in frame 44 (tapped
    // in frame 25): the prompt speaks 10 frames after each entry.
    const std::string content =
        fixture({{"rm_question", {{"obj_select_fig", 640, 100}, {"obj_next_btn", 1100, 700}}},
                 {"rm_next", {{"obj_previous_btn", 100, 700}}}});
    const Trace t = run(content, "1 tap 1100 700\n25 tap 100 700\n", frames(200));
    EXPECT_EQ(t.rooms(),
              (std::vector<std::string>{"0:rm_question", "20:rm_next", "44:rm_question"}));
    EXPECT_EQ(t.sounds(true), (Chain{"1:snd_button@0", "10:snd_select@1", "25:snd_button@0",
                                     "54:snd_select@1", "89:snd_fig@1"}));
}

}  // namespace
}  // namespace tb::test
