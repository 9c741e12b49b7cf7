// One of the two joined four-seat boards: a standard 9-by-10 board whose halves belong to two
// seats and whose steps across the river also reach the other board.
#pragma once

#include <vector>

#include "framework/chess_init_config.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_chessboard.h"

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessModelManager;

class V4P_ChineseChessBoard : public ChineseChessboard {
public:
    int boardIndex = 0;  // its place in the board-view manager's boards

    // The points under `boardTrans`, measured from `originTrans`, rows 0 to 3 owned by the seat
    // named at (0, 0), rows 6 to 9 by the seat named at (0, 6), with the layout's pieces; steps
    // across the river find the other board through `model`.
    V4P_ChineseChessBoard(int index, engine::Transform* boardTrans, engine::Transform* originTrans,
                          const framework::ChessLayout<ChinesePieceType>& layout,
                          const V4P_ChineseChessModelManager* model);

    // The points a step by `offset` from `source` reaches on this board and the other one.
    std::vector<V4P_ChineseChessGrid*> GetOffsetGrids(GridCoord source, GridCoord offset) const;

    V4P_ChineseChessGrid* point(GridCoord at) const;
    const V4P_ChineseChessModelManager* model() const { return model_; }

private:
    const V4P_ChineseChessModelManager* model_;
};

}  // namespace games::chinese_chess::four_seat
