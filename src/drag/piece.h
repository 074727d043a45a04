// The drag-to-match vocabulary: pieces that the child drags onto their shadows, shadows that
// give way to their dummies, and the boards they make up.
//
// Every piece of the game is the one behaviour `kPiece`; its row holds the four parameters that
// tell the pieces apart: the shadow list (the shadows it fits, tried in order), the match group
// (every shadow of its board), completion praise and the match click. A board has no controller:
// each piece does all of the work in its own Release, and the state of a board is which of its
// shadows still stand in the room. Every shadow is `kShadow`, whose row names its dummy; every
// dummy is `kDummy`, a picture with no handlers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flow/celebration.h"
#include "runtime/game.h"
#include "runtime/registry.h"

namespace tb::drag {

struct PieceVars {
    bool grab = false;  // the piece is held
};

inline constexpr double kPieceDepth = -2;
inline constexpr double kDummyDepth = 1;

enum class Praise : std::uint8_t { None, Voice };      // at completion
enum class MatchClick : std::uint8_t { None, Click };  // a second click on a hit

struct Piece {
    std::vector<KindId> shadows;  // tried in this order
    std::span<const KindId> match_group;
    Praise praise = Praise::None;
    MatchClick match_click = MatchClick::None;
    SoundId click = 0;  // `snd_button`
    const flow::Celebration* celebration = nullptr;
};

struct Shadow {
    KindId dummy = 0;
};

extern const Behaviour kPiece;
extern const Behaviour kShadow;
extern const Behaviour kDummy;

// One board family as the tables give it, by name: its shadows with their dummies (together the
// match group of every piece of the board), and its pieces with their shadow lists.
struct ShadowName {
    std::string shadow;
    std::string dummy;
};

struct PieceName {
    std::string piece;
    std::vector<std::string> shadows;
    MatchClick match_click = MatchClick::None;
};

struct Board {
    std::vector<ShadowName> shadows;
    std::vector<PieceName> pieces;
    Praise praise = Praise::None;
};

// Defines the board's shadows, their dummies (a dummy that two shadows share is defined once) and
// its pieces. Throws std::logic_error if a piece names a shadow that is not one of the board's.
void define_board(Registry& registry, const flow::Celebration& celebration, const Board& board);

// The piece parameters of an object, or null if it is not a piece; the dummy of a shadow, or null.
const Piece* piece_of(const ObjectKind& kind);
const Shadow* shadow_of(const ObjectKind& kind);

// Two-digit numbers as the names write them: 1 -> "01", 10 -> "10".
std::string two_digits(int n);

}  // namespace tb::drag
