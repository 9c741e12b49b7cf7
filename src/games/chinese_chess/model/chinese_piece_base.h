// A Chinese chess piece in the scene: a piece component whose kind is fixed by its template.
// The modes derive their pieces and give each its move list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/chess_grid_base.h"
#include "framework/piece_base.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess {

class ChineseChessGrid;

class ChinesePieceBase : public framework::PieceBase {
public:
    ChinesePieceType type = ChinesePieceType::车;

    // The points the piece may move to, captures included, with no test of its own general.
    virtual std::vector<ChineseChessGrid*> GetMoveable() const = 0;
    // The points of GetMoveable, in order, that hold another seat's piece.
    virtual std::vector<ChineseChessGrid*> GetEatable() const;
    // The plain orthogonal neighbours (x, y+1), (x, y-1), (x-1, y), (x+1, y) on the piece's board,
    // never wrapping.
    virtual std::vector<ChineseChessGrid*> Default() const;
    // The piece's state text for replay records; "" for a piece without state.
    virtual std::string GetPieceData() const { return ""; }
    virtual void RestorePieceData(std::string_view) {}

    bool InRange(framework::GridCoord coord, framework::GridCoord min,
                 framework::GridCoord max) const;
    bool IsValid(framework::GridCoord coord) const;

    // The seat name of the piece's owner, "" without one.
    const std::string& seatName() const;
};

}  // namespace games::chinese_chess
