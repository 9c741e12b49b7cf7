// One copy of the ring: 8 files of 14 ranks, cell positions measured from the copy's origin.
// Asked for a rank past either end it answers with the neighbouring copy's cell (the next copy
// below rank 0, the previous one above rank 13); files do not wrap.
#pragma once

#include "games/international_chess/loop/loop_ring.h"
#include "games/international_chess/model/international_chess_grid.h"
#include "games/international_chess/model/international_chessboard.h"

namespace games::international_chess::loop {

class Loop_InternationalChessModelManager;

// The cells of the ring, whose pieces come from the loop mode's template folder.
class Loop_InternationalChessGrid : public InternationalChessGrid {
public:
    using InternationalChessGrid::InternationalChessGrid;
    std::string PiecePath() const override { return "Loop_InternationalChessPiece"; }
};

class Loop_InternationalChessboard : public InternationalChessboard {
public:
    Loop_InternationalChessModelManager* parentChess =
        nullptr;  // holds every copy; set after building

    // Builds the copy's cells under `boardTrans` (its first child the origin) and the layout's
    // pieces on them; rows 0 to 7 belong to the seat named at (0, 2), the others to the one at (0,
    // 11).
    Loop_InternationalChessboard(engine::Transform* boardTrans,
                                 const framework::ChessLayout<InternationalChessPieceType>& layout);

    engine::Vec2 GridWorldSize() const override { return {1, 1}; }
    BoardShape shape() const override { return kLoopBoard; }
    float PieceScale() const override { return 0.3f; }
    framework::ChessGridBase* operator[](framework::GridCoord at) const override;
    bool IsValid(framework::GridCoord source) const override {
        return source.x >= 0 && source.x < kColumns;
    }
};

}  // namespace games::international_chess::loop
