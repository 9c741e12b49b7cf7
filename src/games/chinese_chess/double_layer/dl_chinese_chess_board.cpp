/*
 * Builds the points and opening stacks of the board and turns the live position into plain data.
 * The constructor hands each half to its seat and lets the grids create their own pieces. Lookups
 * then go through point(), while snapshot() copies the stacks into a DLBoardState that the rules
 * can read without touching game objects.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_board.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"

namespace games::chinese_chess::double_layer {

DL_ChineseChessBoard::DL_ChineseChessBoard(engine::Transform* boardTrans,
                                           engine::Transform* originTrans,
                                           const framework::ChessLayout<ChinesePieceType>& layout) {
    chessboardTrans = boardTrans;
    origin = originTrans;
    framework::Pawn* lower = layoutSeat(layout, {0, 0});
    framework::Pawn* upper = layoutSeat(layout, {0, 6});
    for (int x = 0; x < ChineseChessboardGeometry::Size.x; ++x) {
        for (int y = 0; y < ChineseChessboardGeometry::Size.y; ++y) {
            auto* grid = AddGrid(std::make_unique<DL_ChineseChessGrid>(
                this, framework::GridCoord{x, y}, y < 5 ? lower : upper));
            // Set before the pieces are made, because the grid's createStack turns new pieces by
            // 180 degrees when forwardDir is not 1. Row 4 gets 1 and row 5 gets -1.
            grid->forwardDir = y < 5 ? 1 : -1;
            auto entry = layout.find({x, y});
            if (entry == layout.end()) continue;
            grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind);
            for (DL_ChineseChessPieceBase* piece : grid->LayerPieces) piece->OnGameStart();
        }
    }
}

DL_ChineseChessGrid* DL_ChineseChessBoard::point(GridCoord at) const {
    if (!onBoard(at)) return nullptr;
    // The downcast holds because the constructor adds only DL_ChineseChessGrid objects. The lookup
    // also relies on points being added in the order index() counts them.
    return static_cast<DL_ChineseChessGrid*>(
        Grids()[static_cast<std::size_t>(ChineseChessboardGeometry::index(at))].get());
}

DLBoardState DL_ChineseChessBoard::snapshot() const {
    DLBoardState state;
    if (framework::GameManagerBase* game = framework::GameManagerBase::Instance()) {
        // Asks for every pawn before any piece, so seats are numbered in allPawns order and not by
        // the first piece met. GetPieceCount depends on this when it passes a pawn index as the
        // seat.
        for (const framework::Pawn& p : game->allPawns) state.seatIndex(p.pawnName);
    }
    for (const auto& cell : Grids()) {
        auto* grid = static_cast<DL_ChineseChessGrid*>(cell.get());
        // Layers are pushed bottom first, so the last piece pushed for a point is its top piece.
        for (DL_ChineseChessPieceBase* piece : grid->LayerPieces) {
            state.push({grid->coord.x, grid->coord.y},
                       piece->describe(state.seatIndex(piece->seatName())));
        }
    }
    return state;
}

}  // namespace games::chinese_chess::double_layer
