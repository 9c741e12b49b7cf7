/*
 * Builds the plain board in the scene, exchanges and replaces its pieces, and copies it into plain
 * data for the rules. cell indexes Grids() by squareOf, so a board must hold its cells in that
 * order. Cells and pieces refer to each other, and a change has to update both links. snapshot
 * only reads the scene, so work on its result leaves the board as it was.
 */
#include "games/international_chess/model/international_chessboard.h"

#include <memory>

#include "framework/game_manager_base.h"
#include "games/international_chess/model/international_chess_game_manager.h"
#include "games/international_chess/model/international_chess_grid.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/core/transform.h"

namespace games::international_chess {

InternationalChessboard::InternationalChessboard(
    engine::Transform* boardTrans, engine::Transform* originTrans,
    const framework::ChessLayout<InternationalChessPieceType>& layout)
    : Chessboard2DBase(boardTrans, originTrans) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    // Gives null when there is no game or it has too few seats.
    auto seat = [game](std::size_t i) {
        return game && game->allPawns.size() > i ? &game->allPawns[i] : nullptr;
    };
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            auto* grid = AddGrid(std::make_unique<InternationalChessGrid>(
                this, framework::GridCoord{x, y}, seat(y < 4 ? 0 : 1)));
            grid->forwardDir = y < 4 ? 1 : -1;
            auto entry = layout.find({x, y});
            if (entry == layout.end()) continue;
            // During this constructor PieceScale is this class's own version, even when a derived
            // board overrides it.
            if (auto* piece = grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind,
                                                        PieceScale())) {
                // The hook sets a pawn's direction from the row of its cell, so it needs a piece
                // already placed. SwitchPiece does not call it.
                piece->OnGameStart();
            }
        }
    }
}

InternationalChessGrid* InternationalChessboard::cell(framework::GridCoord at) const {
    if (at.x < 0 || at.x >= shape().columns || at.y < 0 || at.y >= shape().rows) return nullptr;
    return static_cast<InternationalChessGrid*>(
        Grids()[static_cast<std::size_t>(shape().squareOf(at.x, at.y))].get());
}

void InternationalChessboard::SwitchPiece(framework::GridCoord coord,
                                          InternationalChessPieceType t) {
    InternationalChessGrid* g = cell(coord);
    InternationalChessPieceBase* pawn = g ? g->chessPiece() : nullptr;
    if (!pawn) return;
    // Copied, because seatName returns a reference and the piece it was asked of is about to be
    // replaced.
    std::string seat = pawn->seatName();
    g->ClearAndCreateChess(seat, t, PieceScale());
}

void InternationalChessboard::SwapPiece(framework::GridCoord a, framework::GridCoord b) {
    InternationalChessGrid* ga = cell(a);
    InternationalChessGrid* gb = cell(b);
    framework::PieceBase* pa = ga ? ga->Piece() : nullptr;
    framework::PieceBase* pb = gb ? gb->Piece() : nullptr;
    if (!pa || !pb || ga == gb) return;
    ga->SetPiece(pb);
    gb->SetPiece(pa);
    pa->SetParentGrid(gb);
    pb->SetParentGrid(ga);
    pa->transform().setParent(chessboardTrans);
    pa->transform().setPosition(gb->WorldPos());
    pb->transform().setParent(chessboardTrans);
    pb->transform().setPosition(ga->WorldPos());
    // Runs after the links are exchanged, because OnMove reads the row from the piece's parent
    // grid, which must be the new cell by now.
    pa->OnMove();
    pb->OnMove();
}

InternationalChessPosition InternationalChessboard::snapshot() const {
    InternationalChessPosition pos(shape());
    if (framework::GameManagerBase* game = framework::GameManagerBase::Instance()) {
        // Registered before any cell is read, so differing seat names are numbered by their place
        // in allPawns and a name met only on a cell or piece comes after them.
        for (const framework::Pawn& p : game->allPawns) pos.seatIndex(p.pawnName);
        if (auto* chess = dynamic_cast<InternationalChessGameManager*>(game))
            pos.setCurrentLoop(chess->currentLoop);
    }
    // Taken after the turn counter is set, since restore writes the counter back along with the
    // cells. Names that seatIndex adds in the loop go into pos itself, not into this copy, and so
    // outlast the restore.
    InternationalChessPosition::Cells cells = pos.cells();
    for (const auto& g : Grids()) {
        auto* grid = static_cast<InternationalChessGrid*>(g.get());
        int square = shape().squareOf(grid->coord.x, grid->coord.y);
        cells.halfOwner[static_cast<std::size_t>(square)] =
            grid->owner ? pos.seatIndex(grid->owner->pawnName) : kNoSeat;
        InternationalChessPieceBase* piece = grid->chessPiece();
        if (!piece) continue;
        ChessPiece state = piece->describe(pos.seatIndex(piece->seatName()));
        cells.seats[static_cast<std::size_t>(square)] = state.seat;
        cells.pieces[static_cast<std::size_t>(square)] = state;
    }
    pos.restore(cells);
    return pos;
}

}  // namespace games::international_chess
