/*
 * Lets a cell answer in terms of both boards, by asking its parent board for offsets and for its
 * index.
 */
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"

#include "games/international_chess/four_seat/v4p_international_chess_board.h"

namespace games::international_chess::four_seat {

std::vector<Vertical_4P_InternationalChessGrid*>
Vertical_4P_InternationalChessGrid::GetOffsetGridsCrossBoard(CellCoord offset) const {
    // The cast is unchecked, so the cell must belong to a four-seat board.
    auto* board = static_cast<Vertical_4P_InternationalChessBoard*>(ParentBoard());
    return board->GetOffsetGrids({coord.x, coord.y}, offset);
}

BoardCell Vertical_4P_InternationalChessGrid::cell() const {
    return {static_cast<Vertical_4P_InternationalChessBoard*>(ParentBoard())->boardIndex,
            {coord.x, coord.y}};
}

}  // namespace games::international_chess::four_seat
