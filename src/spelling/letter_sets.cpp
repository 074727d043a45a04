// The two letter sets of the spelling boards, each a whole alphabet of pieces, shadows and
// dummies with a match group of its own, all behaving as the drag pieces do.
//
// The spell-alpha set: shadows `obj_spell_shadow_<l>` for every letter and a second copy
// `obj_spell_shadow_<l>_2` for e, g, l and o, so that a word can hold these letters twice; every
// shadow, first or second copy, leaves its letter's dummy `obj_spell_alpha_dummy_<l>`. The piece
// of a doubled letter is `obj_spell_alpha_<l>_2` and tries the first copy, then the second; the
// piece of any other letter is `obj_spell_alpha_<l>` and fits its one shadow. The match group is
// all 30 shadows.
//
// The spell-alphabet set: `spr_spell_alphabet_color_<l>` fits `spr_spell_alphabet_shadow_<l>`,
// which leaves `spr_spell_alphabet_dummy_<l>`; the match group is its 26 shadows. Only the e
// clicks a second time on a hit.
//
// Both sets play the praise voice at completion.
#include "spelling/letter_sets.h"

#include <array>
#include <string_view>

#include "drag/piece.h"

namespace tb::spelling {
namespace {

using drag::Board;
using drag::MatchClick;

// The letters that a spell-alpha word may hold twice.
inline constexpr std::string_view kDoubledLetters = "eglo";
// The spell-alphabet letter whose hit is heard as two clicks.
inline constexpr char kDoubleClickLetter = 'e';

bool doubled(char letter) {
    return kDoubledLetters.find(letter) != std::string_view::npos;
}

Board spell_alpha_set() {
    Board board;
    board.praise = drag::Praise::Voice;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string l(1, letter);
        const std::string first = "obj_spell_shadow_" + l;
        const std::string dummy = "obj_spell_alpha_dummy_" + l;
        board.shadows.push_back({first, dummy});
        if (doubled(letter)) {
            const std::string second = first + "_2";
            board.shadows.push_back({second, dummy});
            board.pieces.push_back({"obj_spell_alpha_" + l + "_2", {first, second}});
        } else {
            board.pieces.push_back({"obj_spell_alpha_" + l, {first}});
        }
    }
    return board;
}

Board spell_alphabet_set() {
    Board board;
    board.praise = drag::Praise::Voice;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string l(1, letter);
        const std::string shadow = "spr_spell_alphabet_shadow_" + l;
        board.shadows.push_back({shadow, "spr_spell_alphabet_dummy_" + l});
        board.pieces.push_back(
            {"spr_spell_alphabet_color_" + l,
             {shadow},
             letter == kDoubleClickLetter ? MatchClick::Click : MatchClick::None});
    }
    return board;
}

}  // namespace

void define_letter_sets(Registry& registry, const flow::Celebration& celebration) {
    drag::define_board(registry, celebration, spell_alpha_set());
    drag::define_board(registry, celebration, spell_alphabet_set());
}

}  // namespace tb::spelling
