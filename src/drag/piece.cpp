// The one piece behaviour, the one shadow behaviour and the dummies, and how a board's table
// becomes objects.
#include "drag/piece.h"

#include <algorithm>
#include <stdexcept>

namespace tb::drag {
namespace {

// The release sequence, in this order: the piece is let go and clicks; it tries each shadow of
// its list at its own position, and on a hit removes itself and every instance of that shadow
// (each leaves its dummy); then, hit or miss, if no shadow of its board is left it starts the
// celebration where it stands, with the praise voice in the families that have it. Removing
// itself does not end the handler: the rest of the list is still tried at the same position,
// and the completion test still runs.
void release(Game& game, Instance& self) {
    const Piece& piece = game.row<Piece>(self);
    self.var<PieceVars>().grab = false;
    game.play(piece.click, 1);
    for (const KindId shadow : piece.shadows) {
        if (!game.point_in(shadow, self.x, self.y, &self)) continue;
        game.remove(self);
        game.remove_all(shadow);
        if (piece.match_click == MatchClick::Click) game.play(piece.click, 1);
    }
    const bool open = std::any_of(piece.match_group.begin(), piece.match_group.end(),
                                  [&](KindId shadow) { return game.exists(shadow); });
    if (open) return;
    flow::start_celebration(game, *piece.celebration, self.x, self.y);
    if (piece.praise == Praise::Voice) flow::play_praise(game, *piece.celebration);
}

}  // namespace

// A piece stands on its start position while it is not held, and on the pointer while it is:
// it jumps, it never glides. Pressing it again while it is held changes nothing.
const Behaviour kPiece{
    .create =
        [](Game&, Instance& self) {
            self.depth = kPieceDepth;
            self.vars.emplace<PieceVars>(PieceVars{.grab = false});
        },
    .step =
        [](Game& game, Instance& self) {
            if (self.var<PieceVars>().grab) {
                self.x = game.pointer_x();
                self.y = game.pointer_y();
            } else {
                self.x = self.xstart;
                self.y = self.ystart;
            }
        },
    .press = [](Game&, Instance& self) { self.var<PieceVars>().grab = true; },
    .release = release,
};

// A removed shadow leaves its dummy at its own place, behind the pieces and the celebration.
const Behaviour kShadow{
    .destroy =
        [](Game& game, Instance& self) {
            game.create(game.row<Shadow>(self).dummy, self.x, self.y, kDummyDepth);
        },
};

const Behaviour kDummy{};

void define_board(Registry& registry, const flow::Celebration& celebration, const Board& board) {
    std::vector<KindId> group;
    for (const ShadowName& s : board.shadows) {
        const KindId dummy = registry.kind(s.dummy);
        if (!registry.find_kind(s.dummy)) registry.define(s.dummy, kDummy);
        group.push_back(registry.define(s.shadow, kShadow, registry.keep(Shadow{dummy})));
    }
    const std::vector<KindId>& match_group = *registry.keep(std::move(group));

    const SoundId click = registry.sound("snd_button");
    for (const PieceName& p : board.pieces) {
        Piece piece;
        for (const std::string& name : p.shadows) {
            const KindId shadow = registry.kind(name);
            if (std::find(match_group.begin(), match_group.end(), shadow) == match_group.end())
                throw std::logic_error(p.piece + " names " + name + ", not a shadow of its board");
            piece.shadows.push_back(shadow);
        }
        piece.match_group = match_group;
        piece.praise = board.praise;
        piece.match_click = p.match_click;
        piece.click = click;
        piece.celebration = &celebration;
        registry.define(p.piece, kPiece, registry.keep(std::move(piece)));
    }
}

const Piece* piece_of(const ObjectKind& kind) {
    return kind.behaviour == &kPiece ? static_cast<const Piece*>(kind.row) : nullptr;
}

const Shadow* shadow_of(const ObjectKind& kind) {
    return kind.behaviour == &kShadow ? static_cast<const Shadow*>(kind.row) : nullptr;
}

std::string two_digits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace tb::drag
