/*
 * Draws a computer seat's move from boards it only reads, and returns it for the caller to play.
 */
#include "games/international_chess/four_seat/random_player.h"

#include "framework/piece_draw.h"
#include "games/international_chess/four_seat/crossed_move_rules.h"

namespace games::international_chess::four_seat {

std::optional<RandomMove> chooseRandomMove(const CrossedBoards& boards, int seat,
                                           engine::RandomSource& random) {
    auto draw = framework::DrawPieceMove(
        boards.piecesOf(seat), [&](BoardCell from) { return GetMoveable(boards, from); }, random);
    if (!draw) return std::nullopt;
    const ChessPiece* there = boards.at(draw->chosen());
    // The king's list may name its own rook. Such a pick gives an empty result and is not drawn
    // again.
    if (there && there->seat == seat) return std::nullopt;
    return RandomMove{draw->from, draw->chosen(), there != nullptr};
}

}  // namespace games::international_chess::four_seat
