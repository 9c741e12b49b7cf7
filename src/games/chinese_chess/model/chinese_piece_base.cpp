/*
 * Gives the modes' pieces their shared helpers: captures filtered from the move list, orthogonal
 * neighbours and coordinate tests. They reach the board through the piece's parent point, and a
 * piece without a point or board gets an empty list or false.
 */
#include "games/chinese_chess/model/chinese_piece_base.h"

#include "framework/chessboard_2d_base.h"
#include "framework/pawn.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"

namespace games::chinese_chess {

std::vector<ChineseChessGrid*> ChinesePieceBase::GetEatable() const {
    std::vector<ChineseChessGrid*> eatable;
    for (ChineseChessGrid* g : GetMoveable()) {
        auto* other = g ? g->Piece() : nullptr;
        // Null entries from GetMoveable are skipped, as are empty points and pieces of the same
        // seat.
        if (other && !framework::SamePawn(other->owner, owner)) eatable.push_back(g);
    }
    return eatable;
}

std::vector<ChineseChessGrid*> ChinesePieceBase::Default() const {
    std::vector<ChineseChessGrid*> out;
    framework::ChessGridBase* at = ParentGrid();
    framework::Chessboard2DBase* board = at ? at->ParentBoard() : nullptr;
    if (!board) return out;
    framework::GridCoord size = board->Size();
    const framework::GridCoord steps[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (framework::GridCoord step : steps) {
        framework::GridCoord c = at->coord + step;
        // The bounds test comes before the board lookup, which keeps the steps from wrapping: at
        // (0, 0) on a 9-by-10 board only (0, 1) and (1, 0) remain.
        if (c.x < 0 || c.x >= size.x || c.y < 0 || c.y >= size.y) continue;
        out.push_back(dynamic_cast<ChineseChessGrid*>((*board)[c]));
    }
    return out;
}

bool ChinesePieceBase::InRange(framework::GridCoord coord, framework::GridCoord min,
                               framework::GridCoord max) const {
    framework::ChessGridBase* at = ParentGrid();
    return at && at->ParentBoard() && at->ParentBoard()->InRange(coord, min, max);
}

bool ChinesePieceBase::IsValid(framework::GridCoord coord) const {
    framework::ChessGridBase* at = ParentGrid();
    return at && at->ParentBoard() && at->ParentBoard()->IsValid(coord);
}

const std::string& ChinesePieceBase::seatName() const {
    // The function returns a reference, so the empty name must be static to outlive the call.
    static const std::string none;
    return owner ? owner->pawnName : none;
}

}  // namespace games::chinese_chess
