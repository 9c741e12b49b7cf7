// The double-layer board: the standard 9-by-10 board whose points stack up to two pieces, every
// piece of the opening starting as a stack of two.
#pragma once

#include "games/chinese_chess/double_layer/dl_board_state.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_chessboard.h"

namespace games::chinese_chess::double_layer {

class DL_ChineseChessBoard : public ChineseChessboard {
public:
    // Builds the 90 points under `boardTrans`, measured from `originTrans`, and the layout's
    // stacks; rows 0 to 4 belong to the seat named at (0, 0), rows 5 to 9 to the seat named at (0,
    // 6).
    DL_ChineseChessBoard(engine::Transform* boardTrans, engine::Transform* originTrans,
                         const framework::ChessLayout<ChinesePieceType>& layout);

    // The point at a coordinate of the board, or null off the board.
    DL_ChineseChessGrid* point(GridCoord at) const;
    // The board's position as plain data, the seats named in the game's seat order.
    DLBoardState snapshot() const;
};

}  // namespace games::chinese_chess::double_layer
