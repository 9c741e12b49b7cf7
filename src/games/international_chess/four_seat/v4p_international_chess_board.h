// One of the two crossed boards: an 8-by-8 international board whose lower half (rows 0 to 3) is
// the home of the seat the layout names at (0, 0) and whose upper half is that of the seat it names
// at (0, 7). The board-view manager holds both and answers the other board for crossing steps.
#pragma once

#include <vector>

#include "games/international_chess/four_seat/crossed_boards.h"
#include "games/international_chess/model/international_chessboard.h"

namespace games::international_chess::four_seat {

class Vertical_4P_InternationalChessGrid;
class Vertical_4P_InternationalChessModelManager;

class Vertical_4P_InternationalChessBoard : public InternationalChessboard {
public:
    int boardIndex = 0;

    Vertical_4P_InternationalChessBoard(
        int index, Vertical_4P_InternationalChessModelManager* manager,
        engine::Transform* boardTrans, engine::Transform* originTrans,
        const framework::ChessLayout<InternationalChessPieceType>& layout);

    // The cells reached from a cell of this board by an offset: this board's first, then, when the
    // step crosses the centre line, the other board's at the target and at the mirrored row.
    std::vector<Vertical_4P_InternationalChessGrid*> GetOffsetGrids(CellCoord sourceCoord,
                                                                    CellCoord offset) const;
    Vertical_4P_InternationalChessGrid* grid(CellCoord at) const;
    Vertical_4P_InternationalChessModelManager* manager() const { return manager_; }

private:
    Vertical_4P_InternationalChessModelManager* manager_;
};

}  // namespace games::international_chess::four_seat
