// The standard 32-piece opening on the 8-by-8 board: the lower seat on rows 0 and 1, the upper
// seat on rows 6 and 7, both kings on column 4 (the upper side is not mirrored).
#pragma once

#include "framework/chess_init_config.h"
#include "games/international_chess/model/international_chess_piece_type.h"

namespace games::international_chess {

// The back rank from column 0 to 7: rook, knight, bishop, queen, king, bishop, knight, rook.
extern const std::array<InternationalChessPieceType, 8> kBackRank;

class InternationalChessGridInitConfig
    : public framework::ChessInitConfig<InternationalChessPieceType> {
public:
    framework::ChessLayout<InternationalChessPieceType> GetInitConfigs(
        const std::string& upPawnName, const std::string& downPawnName) const override;
};

// Places a back rank on `backRow` and pawns on each row of `pawnRows`, all of one seat.
void placeArmy(framework::ChessLayout<InternationalChessPieceType>& layout, const std::string& seat,
               int backRow, std::initializer_list<int> pawnRows);

}  // namespace games::international_chess
