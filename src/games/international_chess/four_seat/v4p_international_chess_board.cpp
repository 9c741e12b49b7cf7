/*
 * Builds the cells and pieces of one crossed board and translates offset steps into live cells.
 * The layout decides which seat each half belongs to, and the rules work on plain coordinates,
 * which the model manager then resolves to cells on either board.
 */
#include "games/international_chess/four_seat/v4p_international_chess_board.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/international_chess/four_seat/crossed_move_rules.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/four_seat/v4p_international_chess_model_manager.h"
#include "games/international_chess/model/international_chess_piece_base.h"

namespace games::international_chess::four_seat {
namespace {

// Returns the element inside allPawns itself, not a copy, or null when there is no game manager or
// no seat has that name.
framework::Pawn* seatNamed(const std::string& name) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (!game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == name) return &p;
    }
    return nullptr;
}

std::string layoutSeat(const framework::ChessLayout<InternationalChessPieceType>& layout,
                       CellCoord at) {
    auto entry = layout.find(at);
    return entry == layout.end() ? std::string() : entry->second.seatName;
}

}  // namespace

Vertical_4P_InternationalChessBoard::Vertical_4P_InternationalChessBoard(
    int index, Vertical_4P_InternationalChessModelManager* manager, engine::Transform* boardTrans,
    engine::Transform* originTrans,
    const framework::ChessLayout<InternationalChessPieceType>& layout)
    : boardIndex(index), manager_(manager) {
    chessboardTrans = boardTrans;
    origin = originTrans;
    // The corner pieces of the layout name the two home seats. An empty corner gives an empty name
    // to look up.
    framework::Pawn* lower = seatNamed(layoutSeat(layout, {0, 0}));
    framework::Pawn* upper = seatNamed(layoutSeat(layout, {0, 7}));
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            // Rows 0 to 3 go to the lower seat and rows 4 to 7 to the upper one, so y = 3 and y =
            // 4 lie on either side of the centre line.
            auto* g = AddGrid(std::make_unique<Vertical_4P_InternationalChessGrid>(
                this, framework::GridCoord{x, y}, y < 4 ? lower : upper));
            g->forwardDir = cellForwardDir(y);
        }
    }
    // The pieces come after all cells, so a pawn's start hook sees a whole board.
    for (const auto& [coord, entry] : layout) {
        if (auto* piece =
                grid(coord)->ClearAndCreateChess(entry.seatName, entry.kind, PieceScale()))
            piece->OnGameStart();
    }
}

Vertical_4P_InternationalChessGrid* Vertical_4P_InternationalChessBoard::grid(CellCoord at) const {
    // The downcast relies on the constructor, which adds cells of this type.
    return static_cast<Vertical_4P_InternationalChessGrid*>(cell({at.x, at.y}));
}

std::vector<Vertical_4P_InternationalChessGrid*>
Vertical_4P_InternationalChessBoard::GetOffsetGrids(CellCoord sourceCoord, CellCoord offset) const {
    std::vector<Vertical_4P_InternationalChessGrid*> cells;
    // The qualifier is needed because this member hides the free function of the same name.
    for (BoardCell c : four_seat::GetOffsetGrids({boardIndex, sourceCoord}, offset)) {
        // The manager does the lookup since a crossing step also names cells of the other board.
        // Cells it cannot resolve are left out, and without a manager the result is empty.
        if (Vertical_4P_InternationalChessGrid* g = manager_ ? manager_->grid(c) : nullptr)
            cells.push_back(g);
    }
    return cells;
}

}  // namespace games::international_chess::four_seat
