/*
 * Builds the full standard board in one pass: it finds the two seats from the layout, adds each
 * point with the seat of its half, and lets the point create the piece the layout names there.
 */
#include "games/chinese_chess/model/chinese_chessboard.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_piece_base.h"

namespace games::chinese_chess {

// Null covers three cases: no entry at the point, no running game, or no pawn with that seat name.
framework::Pawn* layoutSeat(const framework::ChessLayout<ChinesePieceType>& layout, GridCoord at) {
    auto entry = layout.find(at);
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (entry == layout.end() || !game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == entry->second.seatName) return &p;
    }
    return nullptr;
}

ChineseChessboard::ChineseChessboard(engine::Transform* boardTrans,
                                     const framework::ChessLayout<ChinesePieceType>& layout)
    : Chessboard2DBase(boardTrans, nullptr) {
    framework::Pawn* lower = layoutSeat(layout, {0, 0});
    // (0, 6) holds the upper seat's soldier in the standard opening, as row 3 mirrors to 9 - 3 =
    // 6. A layout with no entry there leaves the upper half without an owner.
    framework::Pawn* upper = layoutSeat(layout, {0, 6});
    for (int x = 0; x < ChineseChessboardGeometry::Size.x; ++x) {
        for (int y = 0; y < ChineseChessboardGeometry::Size.y; ++y) {
            // x outer and y inner gives the order of ChineseChessboardGeometry::index: (2, 3) is
            // point 2 * 10 + 3 = 23.
            auto* grid = AddGrid(std::make_unique<ChineseChessGrid>(
                this, framework::GridCoord{x, y}, y < 5 ? lower : upper));
            auto entry = layout.find({x, y});
            if (entry == layout.end()) continue;
            if (ChinesePieceBase* piece =
                    grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind)) {
                // Later points do not exist yet when this runs, so OnGameStart cannot count on a
                // complete board.
                piece->OnGameStart();
            }
        }
    }
}

}  // namespace games::chinese_chess
