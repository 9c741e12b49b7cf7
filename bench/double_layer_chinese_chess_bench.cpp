// Double-layer Chinese chess: the move-tree count from the opening (every standard piece a stack
// of two), red to move first.
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "bench_registry.h"
#include "bench_support.h"
#include "games/chinese_chess/double_layer/dl_board_picture.h"
#include "games/chinese_chess/double_layer/perft.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"

namespace {

using namespace games::chinese_chess;
using namespace games::chinese_chess::double_layer;

int runPerft(const std::vector<std::string>& args) {
    return bench::runPerftCommand("DoubleLayer_ChineseChess", args, [](int depth) {
        DLBoardState state = DLBoardState::fromLayout(ChineseChessInitConfig().GetInitConfigs(
            std::string(kLowerSeat), std::string(kUpperSeat)));
        return perft(state, *state.findSeat(kLowerSeat), depth);
    });
}

const bench::Registration kPerft{{"perft", "DoubleLayer_ChineseChess", "DEPTH", runPerft}};

}  // namespace
