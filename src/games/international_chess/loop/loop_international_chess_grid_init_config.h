// The opening of loop international chess, 24 pieces a seat: a back rank in the middle of each
// half with a row of pawns on either side, the upper side being the lower one moved seven rows.
#pragma once

#include "framework/chess_init_config.h"
#include "games/international_chess/model/international_chess_piece_type.h"
#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess::loop {

class Loop_InternationalChessGridInitConfig
    : public framework::ChessInitConfig<InternationalChessPieceType> {
public:
    framework::ChessLayout<InternationalChessPieceType> GetInitConfigs(
        const std::string& upPawnName, const std::string& downPawnName) const override;
};

// The opening as plain data, "黑方" below as seat 0 and "白方" above as seat 1.
InternationalChessPosition LoopOpening();

}  // namespace games::international_chess::loop
