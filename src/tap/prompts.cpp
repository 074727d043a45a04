// The prompt objects and their tables. Each group is a rule: how its objects are named and the
// chain they say, with a placeholder in angle brackets standing for the same word in the
// object's name and in its sounds, and the words of its members. The objects that differ from
// their group's rule come next, each with what differs; then the prompts that say one phrase.
#include "tap/prompts.h"

#include <algorithm>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tb::tap {
namespace {

// A chain as a group writes it: sound, delay, sound, delay, sound.
struct ChainRule {
    std::string_view sound1;
    int d1 = 0;
    std::string_view sound2 = {};
    int d2 = 0;
    std::string_view sound3 = {};
};

// The words that fill one object's placeholders, in the order they appear in its name.
using Words = std::array<std::string_view, 2>;

struct PromptRule {
    std::string_view group;
    std::string_view object;
    ChainRule chain;
    std::span<const Words> members;
};

inline constexpr Words kNumbers[] = {
    {"1"},  {"2"},  {"3"},  {"4"},  {"5"},  {"6"},  {"7"},  {"8"},  {"9"},  {"10"},
    {"11"}, {"12"}, {"13"}, {"14"}, {"15"}, {"16"}, {"17"}, {"18"}, {"19"}, {"20"},
    {"21"}, {"22"}, {"23"}, {"24"}, {"25"}, {"26"}, {"27"}, {"28"}, {"29"}, {"30"},
    {"31"}, {"32"}, {"33"}, {"34"}, {"35"}, {"36"}, {"37"}, {"38"}, {"39"}, {"40"},
    {"41"}, {"42"}, {"43"}, {"44"}, {"45"}, {"46"}, {"47"}, {"48"}, {"49"}, {"50"}};

inline constexpr Words kLetters[] = {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}, {"i"},
                                     {"j"}, {"k"}, {"l"}, {"m"}, {"n"}, {"o"}, {"p"}, {"q"}, {"r"},
                                     {"s"}, {"t"}, {"u"}, {"v"}, {"w"}, {"x"}, {"y"}, {"z"}};

inline constexpr Words kAnimals[] = {
    {"bee"},   {"cat"},    {"cow"},     {"crab"},   {"dolphin"},   {"dragonfly"}, {"duck"},
    {"eagle"}, {"fish"},   {"fox"},     {"horse"},  {"jellyfish"}, {"monkey"},    {"octopus"},
    {"owl"},   {"parrot"}, {"peacock"}, {"rabbit"}, {"spider"},    {"starfish"},  {"tortoise"}};

inline constexpr Words kVehiclesToFind[] = {{"airplane"},   {"ambulance"},  {"bike"},
                                            {"car"},        {"helicopter"}, {"police_car"},
                                            {"school_bus"}, {"train"}};
inline constexpr Words kIceCreamTruck[] = {{"ice_cream_truck"}};

inline constexpr Words kShapes[] = {{"arrow"},   {"circle"},        {"crescent"}, {"cross"},
                                    {"ellipse"}, {"heart"},         {"heptagon"}, {"hexagon"},
                                    {"octagon"}, {"parallelogram"}, {"pentagon"}, {"rectangle"},
                                    {"rhombus"}, {"square"},        {"star"},     {"triangle"}};

inline constexpr Words kClassroomOn[] = {{"bag"},    {"board"}, {"book"},     {"crayons"},
                                         {"pencil"}, {"ruler"}, {"scissors"}, {"sharpener"}};
inline constexpr Words kClassroomTapOn[] = {{"eraser"}, {"pen"}, {"pencil_case"}};

inline constexpr Words kFruitsAndVegetables[] = {
    {"apple"},    {"avocado"},     {"banana"},    {"beetroot"},   {"broccoli"}, {"cabbage"},
    {"carrot"},   {"cauliflower"}, {"corn"},      {"fig"},        {"grapes"},   {"lemon"},
    {"mushroom"}, {"papaya"},      {"pear"},      {"pineapple"},  {"plum"},     {"pomegranate"},
    {"pumpkin"},  {"radish"},      {"raspberry"}, {"strawberry"}, {"tomato"},   {"watermelon"}};

inline constexpr Words kColours[] = {
    {"black", "shoe"},     {"blue", "bag"},    {"blue", "balloon"},  {"blue", "book"},
    {"blue", "car"},       {"blue", "ice"},    {"blue", "kite"},     {"blue", "pencil"},
    {"blue", "umbrella"},  {"green", "bag"},   {"green", "car"},     {"green", "ice"},
    {"green", "umbrella"}, {"orange", "bus"},  {"orange", "car"},    {"pink", "balloon"},
    {"pink", "bus"},       {"purple", "book"}, {"purple", "pencil"}, {"red", "bag"},
    {"red", "balloon"},    {"red", "book"},    {"red", "bus"},       {"red", "car"},
    {"red", "ice"},        {"red", "kite"},    {"red", "shoe"},      {"red", "umbrella"},
    {"yellow", "bag"},     {"yellow", "book"}, {"yellow", "ice"},    {"yellow", "kite"},
    {"yellow", "pencil"},  {"yellow", "shoe"}};

inline constexpr Words kHowMany[] = {{"books"}, {"fish"},  {"jellyfsh"}, {"keys"},   {"pants"},
                                     {"shoes"}, {"socks"}, {"stars"},    {"trucks"}, {"umbrella"}};

inline constexpr PromptRule kPromptRules[] = {
    {"Clock hours",
     "obj_<n>_o_clock",
     {"snd_find_the_clock", 100, "snd_<n>"},
     std::span(kNumbers).first(11)},
    {"Letters",
     "obj_find_alphabet_title_<letter>",
     {"snd_lets_find_the_letter", 75, "snd_<letter>"},
     kLetters},
    {"Phonics", "obj_<letter>_is_for", {"snd_<letter>", 30, "snd_is_for"}, kLetters},
    {"Numbers", "obj_find_num_title_<n>", {"snd_lets_find_the_number", 65, "snd_<n>"}, kNumbers},
    {"Animals", "obj_animals_title_<animal>", {"snd_lets_find_the", 60, "snd_<animal>"}, kAnimals},
    {"Vehicles", "obj_find_<vehicle>", {"snd_find", 30, "snd_<vehicle>"}, kVehiclesToFind},
    {"Vehicles", "obj_<vehicle>", {"snd_find", 30, "snd_<vehicle>"}, kIceCreamTruck},
    {"Shapes", "obj_find_shapes_title_<shape>", {"snd_tap_on", 50, "snd_<shape>"}, kShapes},
    {"Classroom objects", "obj_on_<thing>", {"snd_tap_on", 43, "snd_<thing>"}, kClassroomOn},
    {"Classroom objects", "obj_tap_on_<thing>", {"snd_tap_on", 43, "snd_<thing>"}, kClassroomTapOn},
    {"Fruits and vegetables",
     "obj_select_<name>",
     {"snd_select", 35, "snd_<name>"},
     kFruitsAndVegetables},
    {"Colors",
     "obj_find_<colour>_color_<thing>",
     {"snd_select_the", 55, "snd_<colour>_colour", 50, "snd_<thing>"},
     kColours},
    {"How many",
     "obj_how_many_<things>",
     {"snd_how_many", 35, "snd_<things>", 40, "snd_you_see_on_the_screen"},
     kHowMany},
};

// The objects that differ from their group's rule, in what the row names and nothing else.
struct PromptException {
    std::string_view object;
    int d1 = 0;                    // 0: as the rule
    std::string_view sound2 = {};  // empty: as the rule
    int d2 = 0;
    std::string_view sound3 = {};
};

inline constexpr PromptException kPromptExceptions[] = {
    {.object = "obj_c_is_for", .d1 = 40},
    {.object = "obj_w_is_for", .d1 = 50},
    {.object = "obj_x_is_for", .d1 = 35},
    {.object = "obj_z_is_for", .d1 = 35},
    {.object = "obj_animals_title_jellyfish", .sound2 = "snd_Jellyfish"},
    {.object = "obj_find_car", .sound2 = "snd_car_2"},
    {.object = "obj_on_book", .sound2 = "snd_book_2"},
    {.object = "obj_tap_on_pen", .sound2 = "snd_pen_2"},
    {.object = "obj_find_blue_color_car", .sound3 = "snd_car_2"},
    {.object = "obj_find_green_color_car", .sound3 = "snd_car_2"},
    {.object = "obj_find_orange_color_car", .sound3 = "snd_car_2"},
    {.object = "obj_find_red_color_car", .sound3 = "snd_car_2"},
    {.object = "obj_find_blue_color_ice", .sound3 = "snd_ice_cream"},
    {.object = "obj_find_green_color_ice", .sound3 = "snd_ice_cream"},
    {.object = "obj_find_red_color_ice", .sound3 = "snd_ice_cream"},
    {.object = "obj_find_yellow_color_ice", .sound3 = "snd_ice_cream"},
    {.object = "obj_find_orange_color_bus", .d2 = 60},
    {.object = "obj_how_many_fish", .sound2 = "snd_fish_2"},
    {.object = "obj_how_many_jellyfsh", .sound2 = "snd_Jellyfish", .d2 = 60},
    {.object = "obj_how_many_umbrella", .sound2 = "snd_umbrellas"},
};

// The prompts that say one phrase, 10 frames after they come into being.
struct SinglePhrase {
    std::string_view object;
    std::string_view sound;
};

inline constexpr SinglePhrase kSinglePhrases[] = {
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

// Timer 0 says sound 1 and, if there is a sound 2, sets Timer 1 to d1; Timer 1 says sound 2 and,
// if there is a sound 3, sets Timer 2 to d2; Timer 2 says sound 3. Each sound starts on its own
// frame, whether or not the one before has ended.
void say(Game& game, Instance& self, int index) {
    const auto& row = game.row<Prompt>(self);
    game.play(row.sounds[index], kPromptPriority);
    if (index + 1 < row.count) game.set_timer(self, index + 1, row.delays[index]);
}

}  // namespace

const Behaviour kPromptBehaviour{
    .create = [](Game& game, Instance& self) { game.set_timer(self, 0, kPromptWait); },
    .timer0 = [](Game& game, Instance& self) { say(game, self, 0); },
    .timer1 = [](Game& game, Instance& self) { say(game, self, 1); },
    .timer2 = [](Game& game, Instance& self) { say(game, self, 2); },
};

namespace {

// The chain of one object, still by name.
struct NamedChain {
    std::string_view group;
    std::string sound1, sound2, sound3;
    int d1 = 0, d2 = 0;
};

// Writes `text` with each placeholder of `pattern` replaced by its word: the first placeholder
// that appears in `pattern` takes words[0], the second words[1].
std::string fill(std::string_view text, std::string_view pattern, const Words& words) {
    std::vector<std::string_view> names;
    for (std::size_t at = pattern.find('<'); at != std::string_view::npos;
         at = pattern.find('<', at + 1)) {
        const std::string_view name = pattern.substr(at, pattern.find('>', at) - at + 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find('>', i);
        const std::string_view name = text.substr(i, end - i + 1);
        const auto it = std::find(names.begin(), names.end(), name);
        const std::size_t slot = static_cast<std::size_t>(it - names.begin());
        if (it == names.end() || slot >= words.size() || words[slot].empty())
            throw std::logic_error("prompt rule " + std::string(pattern) + ": no word for " +
                                   std::string(name) + " in " + std::string(text));
        out += words[slot];
        i = end + 1;
    }
    return out;
}

Prompt resolve(Registry& registry, const NamedChain& chain) {
    Prompt p;
    p.group = chain.group;
    p.sounds[0] = registry.sound(chain.sound1);
    if (!chain.sound2.empty()) {
        p.count = 2;
        p.sounds[1] = registry.sound(chain.sound2);
        p.delays[0] = chain.d1;
    }
    if (!chain.sound3.empty()) {
        p.count = 3;
        p.sounds[2] = registry.sound(chain.sound3);
        p.delays[1] = chain.d2;
    }
    return p;
}

}  // namespace

void define_prompts(Registry& registry) {
    std::map<std::string, NamedChain, std::less<>> chains;
    for (const PromptRule& rule : kPromptRules) {
        for (const Words& words : rule.members) {
            const ChainRule& c = rule.chain;
            NamedChain named{rule.group,
                             fill(c.sound1, rule.object, words),
                             c.sound2.empty() ? "" : fill(c.sound2, rule.object, words),
                             c.sound3.empty() ? "" : fill(c.sound3, rule.object, words),
                             c.d1,
                             c.d2};
            if (!chains.emplace(fill(rule.object, rule.object, words), std::move(named)).second)
                throw std::logic_error("prompt named twice in group " + std::string(rule.group));
        }
    }
    for (const PromptException& e : kPromptExceptions) {
        auto it = chains.find(e.object);
        if (it == chains.end())
            throw std::logic_error("prompt exception for an object no group names: " +
                                   std::string(e.object));
        NamedChain& c = it->second;
        if (e.d1) c.d1 = e.d1;
        if (!e.sound2.empty()) c.sound2 = e.sound2;
        if (e.d2) c.d2 = e.d2;
        if (!e.sound3.empty()) c.sound3 = e.sound3;
    }
    for (const auto& [object, chain] : chains)
        registry.define(object, kPromptBehaviour, registry.keep(resolve(registry, chain)));
    for (const SinglePhrase& s : kSinglePhrases)
        registry.define(
            s.object, kPromptBehaviour,
            registry.keep(resolve(
                registry, NamedChain{kSinglePhrasesGroup, std::string(s.sound), "", "", 0, 0})));
}

}  // namespace tb::tap
