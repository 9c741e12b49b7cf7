// The pieces of the four-seat mode in the scene. A piece's move list comes from the four-seat
// rules, asked on the position of both boards, and names points of either board.
#pragma once

#include "games/chinese_chess/four_seat/v4p_board_state.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_piece_base.h"

namespace games::chinese_chess::four_seat {

class V4P_ChinesePieceBase : public ChinesePieceBase {
public:
    // The framework's creation, then the seat's colour.
    void OnCreated(framework::ChessGridBase* g, framework::Pawn* pieceOwner) override;
    std::vector<ChineseChessGrid*> GetMoveable() const override;
    // Tints the character and the rim (the piece object's first two children) with the seat colour.
    virtual void SetPawnColor();
    virtual bool IsReachable(const ChineseChessGrid& point) const;
    // The two points lie on different boards or on different sides of a river.
    virtual bool CrossRiver(const ChineseChessGrid& g1, const ChineseChessGrid& g2) const;

    // What the rules know of this piece, as a piece of seat `seat`.
    virtual V4PPiece describe(std::int8_t seat) const { return V4PPiece{type, seat, 0, 0}; }
};

// The soldier, which notes the row and board it started on and carries them in replay records.
class V4P_ChinesePiece_Zu : public V4P_ChinesePieceBase {
public:
    int startY = 0;
    int startBoardIndex = 0;

    void OnGameStart() override;
    // "startY|startBoardIndex".
    std::string GetPieceData() const override;
    // Reads such a text back; anything else logs a line and keeps the soldier's state.
    void RestorePieceData(std::string_view data) override;
    V4PPiece describe(std::int8_t seat) const override;

    bool HasPassRiver() const;
};

}  // namespace games::chinese_chess::four_seat
