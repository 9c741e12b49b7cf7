// The standard 32-piece opening, the lower seat on rows 0 to 4 and the upper seat on rows 5 to 9.
#pragma once

#include "framework/chess_init_config.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess {

class ChineseChessInitConfig : public framework::ChessInitConfig<ChinesePieceType> {
public:
    framework::ChessLayout<ChinesePieceType> GetInitConfigs(
        const std::string& downPawnName, const std::string& upPawnName) const override;
};

}  // namespace games::chinese_chess
