// The picture matching boards of the Picture shadows run: nine picture groups of three. A piece
// `obj_<picture>_color` fits its shadow `obj_<picture>_shadow`, which leaves the dummy
// `obj_<picture>_dummy`; the match group is the three shadows of the piece's group. A number in
// a picture word (`leaf_01`, `umbrella_02`) belongs to the word. No praise voice at completion.
#include <algorithm>
#include <array>
#include <string_view>

#include "drag/boards.h"
#include "drag/piece.h"

namespace tb::drag {
namespace {

using PictureGroup = std::array<std::string_view, 3>;

inline constexpr std::array<PictureGroup, 9> kPictureGroups{{
    {"ant", "bee", "bug"},
    {"butterfly", "caterpillar", "snail"},
    {"cabbage", "carrot", "pumpkin"},
    {"cherry", "nut", "strawberry"},
    {"elephant", "tiger", "zebra"},
    {"flamingo", "lion", "monkey"},
    {"leaf_01", "leaf_02", "umbrella_02"},
    {"moon", "star", "sun"},
    {"shirt", "shoes", "umbrella"},
}};

// The pictures whose dummy ends in `_1`: `obj_cabbage_dummy_1`.
inline constexpr std::array<std::string_view, 4> kDummiesEndingInOne{"cabbage", "carrot", "pumpkin",
                                                                     "strawberry"};

std::string dummy_of(std::string_view picture) {
    std::string dummy = "obj_" + std::string(picture) + "_dummy";
    if (std::find(kDummiesEndingInOne.begin(), kDummiesEndingInOne.end(), picture) !=
        kDummiesEndingInOne.end())
        dummy += "_1";
    return dummy;
}

}  // namespace

void define_picture_groups(Registry& registry, const flow::Celebration& celebration) {
    for (const PictureGroup& group : kPictureGroups) {
        Board board;
        board.praise = Praise::None;
        for (std::string_view picture : group) {
            const std::string word = "obj_" + std::string(picture);
            board.shadows.push_back({word + "_shadow", dummy_of(picture)});
            board.pieces.push_back({word + "_color", {word + "_shadow"}});
        }
        define_board(registry, celebration, board);
    }
}

}  // namespace tb::drag
