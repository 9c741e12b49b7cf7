/*
 * Finds the first general on the board and walks its file both ways round the ring, letting the
 * first piece met on each way decide.
 */
#include "games/chinese_chess/loop/generals_facing.h"

namespace games::chinese_chess::loop {
namespace {

bool facesAlong(const LoopBoardState& state, int x, int y, int dy) {
    const LoopPiece* general = state.at(squareOf(x, y));
    // Needs no bound: the ring brings the walk back to the general's own point, so (x, y) must be
    // occupied.
    for (int cy = wrapRow(y + dy);; cy = wrapRow(cy + dy)) {
        const LoopPiece* met = state.at(squareOf(x, cy));
        if (!met) continue;
        // Coming back round, the general's own piece is the first piece met.
        return met->kind == ChinesePieceType::将 && met->seat != general->seat;
    }
}

}  // namespace

bool CheckWangFacing(const LoopBoardState& state) {
    for (int square = 0; square < kSquares; ++square) {
        const LoopPiece* piece = state.at(square);
        if (!piece || piece->kind != ChinesePieceType::将) continue;
        int x = columnOf(square), y = rowOf(square);
        return facesAlong(state, x, y, 1) || facesAlong(state, x, y, -1);
    }
    return false;
}

}  // namespace games::chinese_chess::loop
