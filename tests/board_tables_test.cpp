// The drag boards' tables, checked against their rules and counts: every piece of the game
// belongs to exactly one of the six families, each family's names follow its pattern, and each
// piece carries its family's shadow list, match group, completion praise and match click.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "drag/piece.h"
#include "support.h"

namespace tb::test {
namespace {

using drag::MatchClick;
using drag::Praise;

// 7 becomes "07" and 12 stays "12". Number board shadows and the keys of the sequence sets are
// written this way.
std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// What a piece's name alone predicts about its tables. The tests compare this with the registry,
// so a name and its table entry cannot drift apart unnoticed.
struct Expected {
    std::vector<std::string> shadows;  // the shadow list, in order
    std::string dummy;                 // of every shadow in the list
    std::size_t group_size;
    Praise praise;
    MatchClick click;
    std::string key;  // what tells the family's pieces apart: a letter, a number
};

struct Family {
    std::string name;
    std::size_t pieces;
    // Applies the family's naming rule to a piece name; nothing if the name is not the family's.
    std::function<std::optional<Expected>(const std::string&)> rule;
};

// The whole middle of the name is looked up: obj_carrot_color expects obj_carrot_dummy_1, while
// obj_ant_color expects obj_ant_dummy.
const std::set<std::string> kDummiesEndingInOne{"cabbage", "carrot", "pumpkin", "strawberry"};
// The sizes add up to 55, the piece count of the sequence family: 5 + 10 + 8 + 10 + 6 + 10 + 6. A
// changed size needs that count and the totals in the tests changed with it.
const std::map<std::string, int> kSequenceSizes{
    {"apple", 5}, {"apple_half", 10}, {"carrot", 8}, {"sunflower", 10},
    {"house", 6}, {"star", 10},       {"tomato", 6}};
// These sets are named like obj_num_seq_color_carrot_03, the others like
// obj_num_seq_apple_color_03.
const std::set<std::string> kColorFirstSets{"carrot", "sunflower"};
// Each of these letters has two shadows but one piece and one dummy, so the group holds 26 + 4 =
// 30 shadows.
const std::string kDoubledLetters = "eglo";

// The part of `name` between `prefix` and `suffix`, if it has both.
std::optional<std::string> between(const std::string& name, std::string_view prefix,
                                   std::string_view suffix) {
    // The extra 1 demands a middle of at least one character: "obj__color" has 10 where 11 are
    // needed. It also rules out an overlap of prefix and suffix, which would make the length
    // passed to substr wrap around. An empty suffix fits any name.
    if (name.size() < prefix.size() + suffix.size() + 1 || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
}

// An empty string gives false here, where std::all_of alone would give true.
bool all_of(const std::string& s, char from, char to) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [&](char c) { return c >= from && c <= to; });
}
bool is_letter(const std::string& s) {
    return s.size() == 1 && all_of(s, 'a', 'z');
}
bool is_word(const std::string& s) {
    return all_of(s, 'a', 'z');
}

// A rule returns nothing for a foreign name, but reports a name of the right shape with wrong
// details through EXPECT. It must therefore be called inside a running test.
std::vector<Family> families() {
    return {
        {"picture pieces", 27,
         [](const std::string& name) -> std::optional<Expected> {
             // A word, or a word with its number: leaf_01, umbrella_02.
             auto w = between(name, "obj_", "_color");
             if (!w) return std::nullopt;
             // Only the letter check uses the shortened word, so leaf_01 is tested as leaf.
             // Shadow, dummy and key keep the number, which leaves umbrella and umbrella_02 as two
             // pieces.
             const std::string word = w->size() > 3 && (w->ends_with("_01") || w->ends_with("_02"))
                                          ? w->substr(0, w->size() - 3)
                                          : *w;
             if (!is_word(word)) return std::nullopt;
             const std::string dummy =
                 "obj_" + *w + "_dummy" + (kDummiesEndingInOne.count(*w) ? "_1" : "");
             return Expected{{"obj_" + *w + "_shadow"}, dummy, 3, Praise::None,
                             MatchClick::None,          *w};
         }},
        {"number sequence pieces", 55,
         [](const std::string& name) -> std::optional<Expected> {
             auto rest = between(name, "obj_num_seq_", "");
             // Four characters are the least that hold a set, an underscore and two digits. The
             // length is tested first so that the index cannot fall below zero.
             // apple_half_color_07 splits into the number 07 and the body apple_half_color.
             if (!rest || rest->size() < 4 || (*rest)[rest->size() - 3] != '_') return std::nullopt;
             const std::string k = rest->substr(rest->size() - 2);
             const std::string body = rest->substr(0, rest->size() - 3);
             // Must come before the std::stoi calls, which throw on text without digits.
             if (!all_of(k, '0', '9')) return std::nullopt;
             const bool color_first = body.starts_with("color_");
             auto word_first = between(body, "", "_color");
             if (!color_first && !word_first) return std::nullopt;
             // "color_" is six characters long: color_carrot gives carrot, and apple_half_color
             // gives apple_half.
             const std::string set = color_first ? body.substr(6) : *word_first;
             EXPECT_EQ(kColorFirstSets.count(set) == 1, color_first) << set;
             // An unlisted set gets size 0, which no number from 1 up can meet, so it is reported
             // by the range checks instead of throwing from at().
             const int size = kSequenceSizes.count(set) ? kSequenceSizes.at(set) : 0;
             EXPECT_GE(std::stoi(k), 1) << set;
             EXPECT_LE(std::stoi(k), size) << set;
             // Where the color comes first, so does the shadow: obj_num_seq_shadow_carrot_03
             // against obj_num_seq_apple_shadow_03. The dummy has one form for both.
             const std::string shadow = color_first ? "obj_num_seq_shadow_" + set + "_" + k
                                                    : "obj_num_seq_" + set + "_shadow_" + k;
             return Expected{{shadow},
                             "obj_num_seq_" + set + "_dummy_" + k,
                             static_cast<std::size_t>(size),
                             Praise::None,
                             MatchClick::None,
                             set + " " + k};
         }},
        {"alphabet board pieces", 26,
         [](const std::string& name) -> std::optional<Expected> {
             auto l = between(name, "obj_shadow_alphabet_color_", "");
             if (!l || !is_letter(*l)) return std::nullopt;
             return Expected{{"obj_shadow_alphabet_" + *l},
                             "obj_shadow_alphabet_dummy_" + *l,
                             26,
                             Praise::Voice,
                             MatchClick::None,
                             *l};
         }},
        {"number board pieces", 30,
         [](const std::string& name) -> std::optional<Expected> {
             // Written without a leading zero.
             auto n = between(name, "obj_shadow_number_color_", "");
             // Refusing a leading zero also refuses 0 itself. Piece 7 expects a shadow ending in
             // _07 but a dummy ending in _7.
             if (!n || !all_of(*n, '0', '9') || (*n)[0] == '0') return std::nullopt;
             const int number = std::stoi(*n);
             EXPECT_LE(number, 30);
             return Expected{{"obj_shadow_number_" + two(number)},
                             "obj_shadow_number_dummy_" + *n,
                             30,
                             Praise::Voice,
                             MatchClick::None,
                             *n};
         }},
        {"spell-alpha set", 26,
         [](const std::string& name) -> std::optional<Expected> {
             auto rest = between(name, "obj_spell_alpha_", "");
             if (!rest) return std::nullopt;
             const std::string l = rest->substr(0, 1);
             const bool second = *rest == l + "_2";
             if (!is_letter(l) || (*rest != l && !second)) return std::nullopt;
             const bool doubled = kDoubledLetters.find(l) != std::string::npos;
             // A doubled letter must carry the _2 and the others must not. The piece e_2 then
             // expects the shadows e and e_2, in that order, and the single dummy e.
             EXPECT_EQ(second, doubled) << "letter " << l;
             std::vector<std::string> shadows{"obj_spell_shadow_" + l};
             if (doubled) shadows.push_back("obj_spell_shadow_" + l + "_2");
             return Expected{
                 shadows, "obj_spell_alpha_dummy_" + l, 30, Praise::Voice, MatchClick::None, l};
         }},
        {"spell-alphabet set", 26,
         [](const std::string& name) -> std::optional<Expected> {
             auto l = between(name, "spr_spell_alphabet_color_", "");
             if (!l || !is_letter(*l)) return std::nullopt;
             // In this family the e alone expects a match click.
             return Expected{{"spr_spell_alphabet_shadow_" + *l},
                             "spr_spell_alphabet_dummy_" + *l,
                             26,
                             Praise::Voice,
                             *l == "e" ? MatchClick::Click : MatchClick::None,
                             *l};
         }},
    };
}

// The handlers are listed by hand. One added to Behaviour must be added here too, or a kind that
// has it would still count as having none.
bool has_no_handlers(const Behaviour& b) {
    return !b.create && !b.step && !b.timer0 && !b.timer1 && !b.timer2 && !b.press && !b.release &&
           !b.pointer_leave && !b.outside_room && !b.destroy && !b.ad_event;
}

TEST(BoardTables, EveryPieceFollowsItsFamilysRule) {
    const Registry& registry = game_registry();
    const std::vector<Family> fams = families();
    std::map<std::string, std::set<std::string>> keys;
    std::set<KindId> dummies;
    std::size_t pieces = 0;

    for (KindId id = 0; id < registry.kind_count(); ++id) {
        const ObjectKind& kind = registry.at(id);
        const drag::Piece* piece = drag::piece_of(kind);
        if (!piece) continue;
        ++pieces;
        SCOPED_TRACE(kind.name);
        const Family* family = nullptr;
        std::optional<Expected> expected;
        // The search goes on after a match, so that a name fitting two rules is noticed by
        // `family` being set already.
        for (const Family& fam : fams) {
            auto e = fam.rule(kind.name);
            if (!e) continue;
            EXPECT_EQ(family, nullptr) << "in two families";
            family = &fam;
            expected = e;
        }
        // Leaves the test here, since without a family there is no Expected to read below.
        ASSERT_NE(family, nullptr) << "in no family";
        const Expected& want = *expected;
        EXPECT_TRUE(keys[family->name].insert(want.key).second) << "twice: " << want.key;

        std::vector<std::string> shadows;
        for (KindId s : piece->shadows) {
            shadows.push_back(registry.at(s).name);
            const drag::Shadow* shadow = drag::shadow_of(registry.at(s));
            // Stops before a null shadow is dereferenced. The shadows are gathered in list order,
            // because the comparison after the loop is about order too.
            ASSERT_NE(shadow, nullptr) << registry.at(s).name << " is not a shadow";
            EXPECT_EQ(registry.at(shadow->dummy).name, want.dummy) << registry.at(s).name;
            EXPECT_TRUE(has_no_handlers(*registry.at(shadow->dummy).behaviour));
            dummies.insert(shadow->dummy);
        }
        EXPECT_EQ(shadows, want.shadows);
        EXPECT_EQ(piece->match_group.size(), want.group_size);
        for (KindId s : piece->shadows)
            EXPECT_NE(std::find(piece->match_group.begin(), piece->match_group.end(), s),
                      piece->match_group.end());
        EXPECT_EQ(piece->praise, want.praise);
        EXPECT_EQ(piece->match_click, want.click);
    }

    // 27 + 55 + 26 + 30 + 26 + 26. The counts by family below show that the total is not right by
    // chance, with one family short and another over.
    EXPECT_EQ(pieces, 190u);
    for (const Family& fam : fams) EXPECT_EQ(keys[fam.name].size(), fam.pieces) << fam.name;
    // Each number sequence set is numbered from 01 to its size.
    for (const auto& [set, size] : kSequenceSizes)
        for (int k = 1; k <= size; ++k)
            EXPECT_TRUE(keys["number sequence pieces"].count(set + " " + two(k))) << set << k;
    // 190 dummies, one for each picture, number or letter of each family: the two copies of a
    // doubled letter leave the same dummy.
    EXPECT_EQ(dummies.size(), 190u);
}

TEST(BoardTables, MatchGroupsAreTheBoardsAndEveryShadowIsInOne) {
    const Registry& registry = game_registry();
    // Each match group once, with the pieces that carry it and the shadows they fit.
    std::map<const KindId*, std::set<KindId>> fitted;
    // Groups are told apart by the address of their first element, so the pieces of a group must
    // share one array; equal lists stored twice would count as two groups. This map keeps the
    // length that the bare pointer lacks.
    std::map<const KindId*, std::size_t> sizes;
    std::size_t shadows = 0;
    for (KindId id = 0; id < registry.kind_count(); ++id) {
        // Counts shadows whether or not a piece fits them, so that one left out of every group
        // shows in the last comparison.
        if (drag::shadow_of(registry.at(id))) ++shadows;
        const drag::Piece* piece = drag::piece_of(registry.at(id));
        if (!piece) continue;
        fitted[piece->match_group.data()].insert(piece->shadows.begin(), piece->shadows.end());
        sizes[piece->match_group.data()] = piece->match_group.size();
    }
    // 9 picture groups, 7 sets, the two shadow boards and the two letter sets.
    EXPECT_EQ(fitted.size(), 9u + 7u + 2u + 2u);
    // 194 shadows for 190 pieces; the four doubled letters make the difference.
    EXPECT_EQ(shadows, 27u + 55u + 26u + 30u + 30u + 26u);
    // The pieces of a group fit every shadow of it, and no shadow is in two groups.
    std::set<KindId> seen;
    for (const auto& [group, fits] : fitted) {
        const std::span<const KindId> members(group, sizes[group]);
        // Equality works both ways: no member lacks a piece, and no piece fits a shadow outside
        // its group.
        EXPECT_EQ(fits, std::set<KindId>(members.begin(), members.end()));
        for (KindId s : members)
            EXPECT_TRUE(seen.insert(s).second) << registry.at(s).name << " in two groups";
    }
    // No shadow was seen twice, so equal totals mean that none is left without a group.
    EXPECT_EQ(seen.size(), shadows);

    // The two umbrellas stand in different groups.
    auto group_of = [&](const std::string& piece) {
        // Returns the array's address as the group's identity, like the keys of the maps above.
        return drag::piece_of(registry.at(*registry.find_kind(piece)))->match_group.data();
    };
    EXPECT_EQ(group_of("obj_umbrella_02_color"), group_of("obj_leaf_01_color"));
    EXPECT_EQ(group_of("obj_umbrella_color"), group_of("obj_shirt_color"));
    EXPECT_NE(group_of("obj_umbrella_color"), group_of("obj_umbrella_02_color"));
}

TEST(BoardTables, PiecesAndShadowsHandleOnlyTheirEvents) {
    const Registry& registry = game_registry();
    const Behaviour& piece = *registry.at(*registry.find_kind("obj_ant_color")).behaviour;
    EXPECT_TRUE(piece.create && piece.step && piece.press && piece.release);
    EXPECT_FALSE(piece.timer0 || piece.timer1 || piece.timer2 || piece.pointer_leave ||
                 piece.outside_room || piece.destroy || piece.ad_event);
    const Behaviour& shadow = *registry.at(*registry.find_kind("obj_spell_shadow_e")).behaviour;
    EXPECT_TRUE(shadow.destroy);
    // Clearing destroy in a copy and finding no handler left shows that it was the only one. The
    // registry's own entry is untouched.
    Behaviour without_destroy = shadow;
    without_destroy.destroy = nullptr;
    EXPECT_TRUE(has_no_handlers(without_destroy));
}

}  // namespace
}  // namespace tb::test
