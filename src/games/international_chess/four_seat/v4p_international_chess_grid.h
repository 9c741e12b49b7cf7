// A cell of the crossed boards: pieces face the direction of the cell's half, pieces come from the
// mode's own template folder, and a step from it may land on the other board.
#pragma once

#include <vector>

#include "games/international_chess/four_seat/crossed_boards.h"
#include "games/international_chess/model/international_chess_grid.h"

namespace games::international_chess::four_seat {

class Vertical_4P_InternationalChessGrid : public InternationalChessGrid {
public:
    static constexpr const char* kPieceFolder = "Vertical_4P_InternationalPiece";

    using InternationalChessGrid::InternationalChessGrid;

    bool HasForwardDir() const override { return true; }
    std::string PiecePath() const override { return kPieceFolder; }

    // The cells reached by an offset, this board's first, then the other board's when it crosses.
    std::vector<Vertical_4P_InternationalChessGrid*> GetOffsetGridsCrossBoard(
        CellCoord offset) const;
    // The board index and coordinate of this cell.
    BoardCell cell() const;
};

}  // namespace games::international_chess::four_seat
