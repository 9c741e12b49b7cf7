/*
 * Builds one copy of the looped board and answers lookups that may run off its ends. The
 * constructor creates the points, places the layout's pieces and fills a cache of points, which
 * the lookup and the snapshot then read. Until parentChess is set, a lookup past either end wraps
 * within this copy; afterwards it goes to another copy.
 */
#include "games/chinese_chess/loop/loop_chinese_chessboard.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/chinese_chess/loop/board_copies.h"
#include "games/chinese_chess/loop/loop_chinese_chess_model_manager.h"
#include "games/chinese_chess/loop/loop_chinese_chess_piece_base.h"

namespace games::chinese_chess::loop {

LoopChineseChessboard::LoopChineseChessboard(
    engine::Transform* boardTrans, const framework::ChessLayout<ChinesePieceType>& layout) {
    chessboardTrans = boardTrans;
    // The two sides are found through the layout's entries at (0, 2) and (0, 11); ranks 0 to 9
    // then belong to the first and ranks 10 to 17 to the second.
    framework::Pawn* black = layoutSeat(layout, {0, 2});
    framework::Pawn* red = layoutSeat(layout, {0, 11});
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            auto* grid = AddGrid(std::make_unique<ChineseChessGrid>(
                this, framework::GridCoord{x, y}, y < 10 ? black : red));
            auto entry = layout.find({x, y});
            if (entry != layout.end()) {
                if (ChinesePieceBase* piece =
                        grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind)) {
                    // Runs while later points are not yet cached and parentChess is still null, so
                    // a piece's start code must not look around the board.
                    piece->OnGameStart();
                }
            }
            // The loops reach every square, so after construction no cache entry is null.
            gridDicCache_[squareOf(x, y)] = grid;
        }
    }
}

framework::ChessGridBase* LoopChineseChessboard::operator[](framework::GridCoord at) const {
    if (!validColumn(at.x)) return nullptr;
    if (at.y >= 0 && at.y < kRows) return gridDicCache_[squareOf(at.x, at.y)];
    if (!parentChess) return gridDicCache_[squareOf(at.x, wrapRow(at.y))];
    int copies = static_cast<int>(parentChess->chessBoards.size());
    // For example, rank -1 leads to rank 17 of the next copy. This board must already be listed in
    // parentChess->chessBoards, since its id is the starting copy.
    auto resolved = resolveCopyPoint(parentChess->GetBoardID(this), copies, {at.x, at.y});
    return parentChess->chessBoards[static_cast<std::size_t>(resolved->copy)]->point(
        resolved->coord);
}

LoopBoardState LoopChineseChessboard::snapshot() const {
    LoopBoardState state;
    if (framework::GameManagerBase* game = framework::GameManagerBase::Instance()) {
        // Called for its effect, with the result ignored: naming the seats first makes their
        // indexes follow the game's order and not the order in which pieces are met.
        for (const framework::Pawn& p : game->allPawns) state.seatIndex(p.pawnName);
    }
    for (ChineseChessGrid* grid : gridDicCache_) {
        // An empty point gives a null piece, and the cast of null is null, so the test below also
        // covers empty points.
        auto* piece = dynamic_cast<LoopChineseChessPieceBase*>(grid->Piece());
        if (!piece) continue;
        state.put({grid->coord.x, grid->coord.y},
                  piece->describe(state.seatIndex(piece->seatName())));
    }
    return state;
}

}  // namespace games::chinese_chess::loop
