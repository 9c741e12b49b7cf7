#include "games/chinese_chess/model/chinese_chess_init_config.h"

#include <array>

namespace games::chinese_chess {
namespace {

using enum ChinesePieceType;

constexpr std::array<ChinesePieceType, 9> kBackRank{车, 马, 象, 士, 将, 士, 象, 马, 车};

// The lower seat's half as (x, y, kind); the upper seat's is its mirror across the middle.
void placeHalf(framework::ChessLayout<ChinesePieceType>& layout, const std::string& seat,
               bool upper) {
    auto put = [&](int x, int y, ChinesePieceType kind) {
        layout[{x, upper ? 9 - y : y}] = {seat, kind};
    };
    for (int x = 0; x < 9; ++x) put(x, 0, kBackRank[x]);
    put(1, 2, 炮);
    put(7, 2, 炮);
    for (int x = 0; x < 9; x += 2) put(x, 3, 卒);
}

}  // namespace

framework::ChessLayout<ChinesePieceType> ChineseChessInitConfig::GetInitConfigs(
    const std::string& downPawnName, const std::string& upPawnName) const {
    framework::ChessLayout<ChinesePieceType> layout;
    placeHalf(layout, downPawnName, false);
    placeHalf(layout, upPawnName, true);
    return layout;
}

}  // namespace games::chinese_chess
