// The pieces of the loop modes in the scene. A piece's move list comes from the ring rules,
// asked on the position of the copy it stands on, and its targets are that copy's points or,
// past either end, the neighbouring copies' points.
#pragma once

#include "games/chinese_chess/loop/loop_piece.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_piece_base.h"

namespace games::chinese_chess::loop {

class LoopChineseChessPieceBase : public ChinesePieceBase {
public:
    std::vector<ChineseChessGrid*> GetMoveable() const override;
    // The two points lie on different sides of a river.
    virtual bool CrossRiver(const ChineseChessGrid& g1, const ChineseChessGrid& g2) const;
    // What the ring rules know of this piece, as a piece of seat `seat`.
    virtual LoopPiece describe(std::int8_t seat) const;
};

// The soldier, which notes at game start the row it started on, its direction and the enemy
// back rank, and carries them in replay records.
class P_LoopChineseChess_Zu : public LoopChineseChessPieceBase {
public:
    int allowedDir = 0;
    int maxY = 0;
    int startY = 0;

    void OnGameStart() override;
    std::string GetPieceData() const override;
    void RestorePieceData(std::string_view data) override;
    LoopPiece describe(std::int8_t seat) const override;

    bool HasPassRiver() const;
    bool HasReachedMax() const;
};

}  // namespace games::chinese_chess::loop
