// Loop international chess: the move-tree count from the opening and the search player's choice
// from the opening and from the positions drawn under bench/positions/Loop_InternationalChess/,
// for the used player or another generation named by "--player".
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_registry.h"
#include "bench_support.h"
#include "games/international_chess/loop/board_picture.h"
#include "games/international_chess/loop/loop_international_chess_ai_v3.h"
#include "games/international_chess/loop/loop_international_chess_ai_v4.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "games/international_chess/model/perft.h"
#include "platform/core/log.h"

namespace {

using namespace games::international_chess;
using namespace games::international_chess::loop;

// Names the mode on the command line and also its folder under bench/positions, so the two must
// stay the same.
constexpr const char* kMode = "Loop_InternationalChess";

// Each count gets a newly built opening, with the white seat given first.
int runPerft(const std::vector<std::string>& args) {
    return bench::runPerftCommand(kMode, args, [](int depth) {
        InternationalChessPosition pos = LoopOpening();
        return perft(pos, {kWhiteSeat, kBlackSeat}, depth);
    });
}

// The name labels the table row, and toMove is the seat the player is built for.
struct BenchPosition {
    std::string name;
    std::string toMove;
    InternationalChessPosition board;
};

// A picture that does not parse is reported with its path and the parser's reason. The caller only
// sees that there is no position and stops.
std::optional<BenchPosition> readPosition(const std::string& path) {
    auto text = bench::readPositionText(path);
    if (!text) return std::nullopt;
    std::string error;
    auto board = parseBoardPicture(text->picture, &error);
    if (!board) {
        std::fprintf(stderr, "search: %s: %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return BenchPosition{text->name, text->toMove, *board};
}

// Every generation of the search player by its class name.
std::unique_ptr<LoopDeepeningSearch> makePlayer(const std::string& name, const std::string& seat) {
    if (name == "Loop_InternationalChessAI_v3")
        return std::make_unique<Loop_InternationalChessAI_v3>(seat);
    if (name == "Loop_InternationalChessAI_v4")
        return std::make_unique<Loop_InternationalChessAI_v4>(seat);
    // Null marks an unknown name; runSearch() relies on it to refuse the option.
    return nullptr;
}

// Searches the opening first and then the drawn positions in file name order, one choice each. It
// returns 2 for a wrong player name and 1 for an unreadable position, both before any search
// starts.
int runSearch(const std::vector<std::string>& args) {
    std::optional<std::string> name = bench::playerName(args, "Loop_InternationalChessAI_v3");
    // This trial player only tests the name and is destroyed at once. A missing name from
    // playerName() is refused in the same way.
    if (!name || !makePlayer(*name, "")) {
        std::fprintf(
            stderr,
            "search: use --player Loop_InternationalChessAI_v3 or Loop_InternationalChessAI_v4\n");
        return 2;
    }
    engine::Log::setQuiet(true);  // the per-choice log lines would break the table
    std::vector<BenchPosition> positions{{"opening", std::string(kWhiteSeat), LoopOpening()}};
    // A missing folder gives an empty list, and then the opening alone is searched.
    for (const std::string& path : bench::benchFolderFiles(std::string("positions/") + kMode)) {
        auto position = readPosition(path);
        if (!position) return 1;
        positions.push_back(std::move(*position));
    }
    bench::SearchTable table;
    for (const BenchPosition& p : positions) {
        // The seat is fixed when a player is built, so each position needs its own. It also means
        // that nothing held in a player carries over into the next row's time or node count.
        std::unique_ptr<LoopDeepeningSearch> player = makePlayer(*name, p.toMove);
        auto start = bench::Clock::now();
        std::optional<AIRestlt> move = player->AIBestMove(p.board);
        double ms = bench::msSince(start);
        const auto& report = player->lastReport();
        // A promoting move gets a suffix: from (4,6) to (4,7) it reads "(4,6)->(4,7)=Q".
        std::string shown = move ? fmt::format("({},{})->({},{}){}", move->from.x, move->from.y,
                                               move->to.x, move->to.y, move->promotion ? "=Q" : "")
                                 : "none";
        table.row(p.name, p.toMove, shown, report.depth, report.tactical, report.nodes, ms);
    }
    table.printTotals();
    return 0;
}

const bench::Registration kRegistrations[] = {
    bench::Registration{{"perft", kMode, "DEPTH", runPerft}},
    bench::Registration{{"search", kMode, "[--player NAME]", runSearch}},
};

}  // namespace
