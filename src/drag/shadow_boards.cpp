// The alphabet and number shadow boards. Letter l from a to z: piece
// `obj_shadow_alphabet_color_<l>`, shadow `obj_shadow_alphabet_<l>`, dummy
// `obj_shadow_alphabet_dummy_<l>`. Number n from 1 to 30: piece `obj_shadow_number_color_<n>`
// and dummy `obj_shadow_number_dummy_<n>` without a leading zero, but shadow
// `obj_shadow_number_<nn>` with two digits. Each board's match group is all of its shadows, and
// the piece that completes it plays the praise voice.
#include "drag/boards.h"
#include "drag/piece.h"

namespace tb::drag {
namespace {

inline constexpr int kNumberBoardSize = 30;

Board alphabet_board() {
    Board board;
    board.praise = Praise::Voice;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string l(1, letter);
        board.shadows.push_back({"obj_shadow_alphabet_" + l, "obj_shadow_alphabet_dummy_" + l});
        board.pieces.push_back({"obj_shadow_alphabet_color_" + l, {"obj_shadow_alphabet_" + l}});
    }
    return board;
}

Board number_board() {
    Board board;
    board.praise = Praise::Voice;
    for (int n = 1; n <= kNumberBoardSize; ++n) {
        const std::string shadow = "obj_shadow_number_" + two_digits(n);
        board.shadows.push_back({shadow, "obj_shadow_number_dummy_" + std::to_string(n)});
        board.pieces.push_back({"obj_shadow_number_color_" + std::to_string(n), {shadow}});
    }
    return board;
}

}  // namespace

void define_shadow_boards(Registry& registry, const flow::Celebration& celebration) {
    define_board(registry, celebration, alphabet_board());
    define_board(registry, celebration, number_board());
}

}  // namespace tb::drag
