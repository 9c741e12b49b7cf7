// The two openings of the loop modes, 23 pieces a seat, red's half being black's moved nine rows
// along the ring. Both take the seat names black first, then red.
#pragma once

#include "framework/chess_init_config.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess::loop {

// The opening of mode Loop_ChineseChess.
class LoopChineseChessInitConfig : public framework::ChessInitConfig<ChinesePieceType> {
public:
    framework::ChessLayout<ChinesePieceType> GetInitConfigs(
        const std::string& blackPawnName, const std::string& redPawnName) const override;
};

// The horse-and-chariot opening of mode Loop_ChineseChess_MaChe_Ex.
class LoopChineseChessMaCheExInitConfig : public framework::ChessInitConfig<ChinesePieceType> {
public:
    framework::ChessLayout<ChinesePieceType> GetInitConfigs(
        const std::string& blackPawnName, const std::string& redPawnName) const override;
};

}  // namespace games::chinese_chess::loop
