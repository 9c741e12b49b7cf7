// One point of a four-seat board: pieces come from the shared folder (one template per kind for
// all four seats), and its steps reach across the river onto the other board.
#pragma once

#include <string>
#include <vector>

#include "games/chinese_chess/four_seat/v4p_board_state.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessBoard;

class V4P_ChineseChessGrid : public ChineseChessGrid {
public:
    static constexpr const char* kPieceFolder = "V4P_ChinesePiece";

    using ChineseChessGrid::ChineseChessGrid;

    std::string PiecePath() const override { return kPieceFolder; }
    bool DifferentPiece() const override { return false; }

    // The points a step by `offset` from here reaches on both boards.
    std::vector<V4P_ChineseChessGrid*> GetOffsetGridsCrossBoard(GridCoord offset) const;

    V4P_ChineseChessBoard* board() const;
    // The point's board index and coordinate.
    V4PPoint point() const;
};

}  // namespace games::chinese_chess::four_seat
