// Double-layer Chinese chess: the move-tree count from the opening (every standard piece a stack
// of two), red to move first.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_registry.h"
#include "games/chinese_chess/double_layer/dl_board_picture.h"
#include "games/chinese_chess/double_layer/perft.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"

namespace {

using namespace games::chinese_chess;
using namespace games::chinese_chess::double_layer;

int runPerft(const std::vector<std::string>& args) {
    int depth = args.empty() ? 0 : std::atoi(args[0].c_str());
    if (depth < 1) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1\n");
        return 2;
    }
    DLBoardState state = DLBoardState::fromLayout(
        ChineseChessInitConfig().GetInitConfigs(std::string(kLowerSeat), std::string(kUpperSeat)));
    auto start = std::chrono::steady_clock::now();
    std::uint64_t leaves = perft(state, *state.findSeat(kLowerSeat), depth);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fmt::print("perft DoubleLayer_ChineseChess depth {} leaves {} ms {:.1f}\n", depth, leaves, ms);
    return 0;
}

const bench::Registration kPerft{{"perft", "DoubleLayer_ChineseChess", "DEPTH", runPerft}};

}  // namespace
