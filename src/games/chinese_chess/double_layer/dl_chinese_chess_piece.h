// The pieces of the double-layer mode in the scene. A piece's move list comes from the
// double-layer rules, asked on the position of its board; only a point's top piece moves.
#pragma once

#include "games/chinese_chess/double_layer/dl_board_state.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"
#include "games/chinese_chess/model/chinese_piece_base.h"

namespace games::chinese_chess::double_layer {

class DL_ChineseChessPieceBase : public ChinesePieceBase {
public:
    // The framework's creation, then the seat's colour.
    void OnCreated(framework::ChessGridBase* g, framework::Pawn* pieceOwner) override;
    std::vector<ChineseChessGrid*> GetMoveable() const override;
    // The targets of the move list that take a top piece (for the cannon, those behind a screen).
    std::vector<ChineseChessGrid*> GetEatable() const override;
    // Tints the character of the piece object's first child with the owner's colour.
    virtual void SetPawnColor();
    // The two points lie on different halves of the board.
    virtual bool CrossRiver(const ChineseChessGrid& g1, const ChineseChessGrid& g2) const;
    // The point holds fewer than two pieces, or two under another seat's top piece.
    bool CanMoveTo(const ChineseChessGrid& point) const;

    // What the rules know of this piece, as a piece of seat `seat`.
    virtual DLPiece describe(std::int8_t seat) const { return DLPiece{type, seat, 0}; }

private:
    std::vector<ChineseChessGrid*> targets(bool capturesOnly) const;
};

// The soldier, which notes the row it started on and carries it in replay records.
class DL_ChineseChessPiece_Zu : public DL_ChineseChessPieceBase {
public:
    int startY = 0;

    void OnGameStart() override;
    std::string GetPieceData() const override;
    // The integer before the first "|"; a text that is no integer logs a line and changes nothing.
    void RestorePieceData(std::string_view data) override;
    DLPiece describe(std::int8_t seat) const override;

    bool HasPassRiver() const;
};

}  // namespace games::chinese_chess::double_layer
