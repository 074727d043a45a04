// The boards of the Numbers in sequence run: seven number sequence sets of 5 to 10 pieces,
// numbered from 1 with two digits. Piece number k of a set fits only shadow number k of the same
// set, which leaves dummy number k of that set; the match group is every shadow of the set. Five
// sets put the set word first (`obj_num_seq_star_color_03`), carrot and sunflower put `color`
// and `shadow` first (`obj_num_seq_color_carrot_03`), while every dummy puts the set word first
// (`obj_num_seq_carrot_dummy_03`). No praise voice at completion.
#include <array>
#include <string_view>

#include "drag/boards.h"
#include "drag/piece.h"

namespace tb::drag {
namespace {

enum class Naming : std::uint8_t { SetWordFirst, ColorFirst };

struct NumberSequenceSet {
    std::string_view word;
    int size;
    Naming naming;
};

inline constexpr std::array<NumberSequenceSet, 7> kNumberSequenceSets{{
    {"apple", 5, Naming::SetWordFirst},
    {"apple_half", 10, Naming::SetWordFirst},
    {"carrot", 8, Naming::ColorFirst},
    {"sunflower", 10, Naming::ColorFirst},
    {"house", 6, Naming::SetWordFirst},
    {"star", 10, Naming::SetWordFirst},
    {"tomato", 6, Naming::SetWordFirst},
}};

// `obj_num_seq_<word>_<role>_<kk>` or `obj_num_seq_<role>_<word>_<kk>`.
std::string name(const NumberSequenceSet& set, std::string_view role, Naming naming, int k) {
    const std::string word(set.word);
    const std::string middle = naming == Naming::SetWordFirst ? word + "_" + std::string(role)
                                                              : std::string(role) + "_" + word;
    return "obj_num_seq_" + middle + "_" + two_digits(k);
}

}  // namespace

void define_number_sequences(Registry& registry, const flow::Celebration& celebration) {
    for (const NumberSequenceSet& set : kNumberSequenceSets) {
        Board board;
        board.praise = Praise::None;
        for (int k = 1; k <= set.size; ++k) {
            const std::string shadow = name(set, "shadow", set.naming, k);
            board.shadows.push_back({shadow, name(set, "dummy", Naming::SetWordFirst, k)});
            board.pieces.push_back({name(set, "color", set.naming, k), {shadow}});
        }
        define_board(registry, celebration, board);
    }
}

}  // namespace tb::drag
