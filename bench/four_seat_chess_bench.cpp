// The four-seat modes: the move-tree count from the opening of both joined Chinese chess boards
// and of both crossed international chess boards, seat 0 moving first.
#include <string>
#include <vector>

#include "bench_registry.h"
#include "bench_support.h"
#include "games/chinese_chess/four_seat/perft.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"
#include "games/international_chess/four_seat/perft.h"
#include "games/international_chess/four_seat/seat_names.h"

namespace {

// The board is built inside the callback, so a refused depth costs nothing, but the printed time
// includes the building as well as the count.
int runChinesePerft(const std::vector<std::string>& args) {
    return bench::runPerftCommand("Vertical_4P_ChineseChess", args, [](int depth) {
        using namespace games::chinese_chess;
        ChineseChessInitConfig config;
        std::vector<std::string> names{"s0", "s1", "s2", "s3"};
        // The names are listed in seat order. The first board is laid out for s0 and s2, the
        // second for s3 and s1, so each seat has pieces on one board only.
        auto state = four_seat::V4PBoardState::fromLayouts(
            {config.GetInitConfigs(names[0], names[2]), config.GetInitConfigs(names[3], names[1])},
            names);
        return four_seat::perft(state, 0, depth);
    });
}

int runInternationalPerft(const std::vector<std::string>& args) {
    return bench::runPerftCommand("Vertical_4P_InternationalChess", args, [](int depth) {
        using namespace games::international_chess::four_seat;
        CrossedBoards boards = CrossedBoards::opening(kSeatNames);
        return perft(boards, 0, depth);
    });
}

// Constructing each element adds its command to the shared list during static initialization; the
// array is not read afterwards.
const bench::Registration kRegistrations[] = {
    bench::Registration{{"perft", "Vertical_4P_ChineseChess", "DEPTH", runChinesePerft}},
    bench::Registration{
        {"perft", "Vertical_4P_InternationalChess", "DEPTH", runInternationalPerft}},
};

}  // namespace
