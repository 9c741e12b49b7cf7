// One copy of the looped board: 9 files of 18 ranks. Asked for a rank past either end it answers
// with the neighbouring copy's point (the next copy below rank 0, the previous one above rank 17);
// files do not wrap.
#pragma once

#include <array>

#include "games/chinese_chess/loop/loop_board_state.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_chessboard.h"

namespace games::chinese_chess::loop {

class LoopChineseChessModelManager;

class LoopChineseChessboard : public ChineseChessboard {
public:
    LoopChineseChessModelManager* parentChess = nullptr;  // holds every copy; set after building

    // Builds the copy's points under `boardTrans` and the layout's pieces on them.
    LoopChineseChessboard(engine::Transform* boardTrans,
                          const framework::ChessLayout<ChinesePieceType>& layout);

    framework::GridCoord Size() const override { return {kColumns, kRows}; }
    framework::ChessGridBase* operator[](framework::GridCoord at) const override;
    bool IsValid(framework::GridCoord source) const override { return validColumn(source.x); }

    // The copy's own point, for a coordinate on it.
    ChineseChessGrid* point(GridCoord at) const { return gridDicCache_[squareOf(at)]; }
    // The copy's position as plain data, the seats named in the game's seat order.
    LoopBoardState snapshot() const;

private:
    std::array<ChineseChessGrid*, kSquares> gridDicCache_{};
};

}  // namespace games::chinese_chess::loop
