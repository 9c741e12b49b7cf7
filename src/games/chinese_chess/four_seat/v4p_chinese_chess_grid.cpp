/*
 * Resolves a point's four-seat board by casting its parent board, and builds the rest on that.
 * With no such board, point() falls back to board 0 and a cross-board step reaches nothing.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_grid.h"

#include "games/chinese_chess/four_seat/v4p_chinese_chess_board.h"

namespace games::chinese_chess::four_seat {

V4P_ChineseChessBoard* V4P_ChineseChessGrid::board() const {
    return dynamic_cast<V4P_ChineseChessBoard*>(ParentBoard());
}

V4PPoint V4P_ChineseChessGrid::point() const {
    V4P_ChineseChessBoard* b = board();
    return {b ? b->boardIndex : 0, {coord.x, coord.y}};
}

std::vector<V4P_ChineseChessGrid*> V4P_ChineseChessGrid::GetOffsetGridsCrossBoard(
    GridCoord offset) const {
    V4P_ChineseChessBoard* b = board();
    return b ? b->GetOffsetGrids({coord.x, coord.y}, offset) : std::vector<V4P_ChineseChessGrid*>{};
}

}  // namespace games::chinese_chess::four_seat
