// The two openings of the loop modes, 23 pieces a seat, red's half being black's moved nine rows
// along the ring. Both take the seat names black first, then red.
#pragma once

#include "games/chinese_chess/model/chess_init_config.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess::loop {

// The opening of mode Loop_ChineseChess.
class LoopChineseChessInitConfig : public ChessInitConfig<ChinesePieceType> {
public:
    ChessLayout<ChinesePieceType> GetInitConfigs(const std::string& blackPawnName,
                                                 const std::string& redPawnName) const override;
};

// The horse-and-chariot opening of mode Loop_ChineseChess_MaChe_Ex.
class LoopChineseChessMaCheExInitConfig : public ChessInitConfig<ChinesePieceType> {
public:
    ChessLayout<ChinesePieceType> GetInitConfigs(const std::string& blackPawnName,
                                                 const std::string& redPawnName) const override;
};

}  // namespace games::chinese_chess::loop
