// The pieces of the crossed boards: the international pieces with move lists that cross from one
// board to the other. The pawn keeps the international pawn's state, start hook and promotion
// test; its list has no capture in passing.
#pragma once

#include "games/international_chess/model/international_chess_piece_base.h"

namespace games::international_chess::four_seat {

// King, queen, bishop, rook or knight, by the kind its template sets.
class V4P_InternationalChessPiece : public InternationalChessPieceBase {
public:
    std::vector<InternationalChessGrid*> GetMoveable() const override;
};

class V4P_InternationalChessPiece_Bing : public InternationalChessPiece_Bing {
public:
    std::vector<InternationalChessGrid*> GetMoveable() const override;
};

}  // namespace games::international_chess::four_seat
