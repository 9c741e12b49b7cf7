/*
 * Gives both piece classes their move list through one helper, which climbs from the piece to its
 * cell, board and manager, has the rules work on a snapshot, and turns the resulting coordinates
 * back into live cells.
 */
#include "games/international_chess/four_seat/v4p_international_chess_piece.h"

#include "games/international_chess/four_seat/crossed_move_rules.h"
#include "games/international_chess/four_seat/v4p_international_chess_board.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/four_seat/v4p_international_chess_model_manager.h"

namespace games::international_chess::four_seat {
namespace {

// The piece's list asked of the rules on both boards as they stand.
std::vector<InternationalChessGrid*> crossedMoveable(const InternationalChessPieceBase& piece) {
    std::vector<InternationalChessGrid*> out;
    auto* cell = dynamic_cast<Vertical_4P_InternationalChessGrid*>(piece.ParentGrid());
    auto* board =
        cell ? dynamic_cast<Vertical_4P_InternationalChessBoard*>(cell->ParentBoard()) : nullptr;
    Vertical_4P_InternationalChessModelManager* model = board ? board->manager() : nullptr;
    // Any missing link on the way up, such as a piece that stands on no cell, ends in an empty
    // list.
    if (!model) return out;
    // A new snapshot is taken for every call, so earlier lists don't follow later moves.
    for (BoardCell c : four_seat::GetMoveable(model->snapshot(), cell->cell()))
        out.push_back(model->grid(c));
    return out;
}

}  // namespace

std::vector<InternationalChessGrid*> V4P_InternationalChessPiece::GetMoveable() const {
    return crossedMoveable(*this);
}

std::vector<InternationalChessGrid*> V4P_InternationalChessPiece_Bing::GetMoveable() const {
    return crossedMoveable(*this);
}

}  // namespace games::international_chess::four_seat
