/*
 * Builds the cells and opening pieces of one copy and answers cell lookups that may run past its
 * ends. The constructor works on this copy alone; once parentChess is set, a lookup past an end
 * goes to a neighbouring copy.
 */
#include "games/international_chess/loop/loop_international_chessboard.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/international_chess/loop/board_copies.h"
#include "games/international_chess/loop/loop_international_chess_model_manager.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/core/transform.h"

namespace games::international_chess::loop {
namespace {

// Null when the layout has no piece at the cell, no game manager exists yet, or no seat bears the
// piece's name.
framework::Pawn* layoutSeat(const framework::ChessLayout<InternationalChessPieceType>& layout,
                            CellCoord at) {
    auto entry = layout.find(at);
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (entry == layout.end() || !game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == entry->second.seatName) return &p;
    }
    return nullptr;
}

}  // namespace

Loop_InternationalChessboard::Loop_InternationalChessboard(
    engine::Transform* boardTrans,
    const framework::ChessLayout<InternationalChessPieceType>& layout) {
    chessboardTrans = boardTrans;
    origin =
        boardTrans && !boardTrans->children().empty() ? boardTrans->children().front() : nullptr;
    framework::Pawn* lower = layoutSeat(layout, {0, 2});
    framework::Pawn* upper = layoutSeat(layout, {0, 11});
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            auto* grid = AddGrid(std::make_unique<Loop_InternationalChessGrid>(
                this, framework::GridCoord{x, y}, y < kFirstUpperRow ? lower : upper));
            auto entry = layout.find({x, y});
            if (entry == layout.end()) continue;
            if (auto* piece = grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind,
                                                        PieceScale())) {
                // Runs while the board is still being filled: cells later in column order do not
                // exist yet and parentChess is still null.
                piece->OnGameStart();
            }
        }
    }
}

framework::ChessGridBase* Loop_InternationalChessboard::operator[](framework::GridCoord at) const {
    if (at.x < 0 || at.x >= kColumns) return nullptr;
    if (at.y >= 0 && at.y < kRows) return cell(at);
    // Without a parent the copy closes on itself: row -1 gives 13 and row 14 gives 0. Adding kRows
    // is needed because % keeps the sign of a negative row.
    if (!parentChess) return cell({at.x, ((at.y % kRows) + kRows) % kRows});
    int copies = static_cast<int>(parentChess->chessBoards.size());
    // From copy 0, row -1 is rank 13 of copy 1.
    auto resolved = resolveCopyCell(parentChess->GetBoardID(this), copies, {at.x, at.y});
    return parentChess->chessBoards[static_cast<std::size_t>(resolved->copy)]->cell(
        {resolved->coord.x, resolved->coord.y});
}

}  // namespace games::international_chess::loop
