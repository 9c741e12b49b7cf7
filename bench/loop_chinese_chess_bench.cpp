// Loop Chinese chess, both layouts: the move-tree count from the opening and the search player's
// choice from the opening and from the positions drawn under bench/positions/<mode>/.
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_registry.h"
#include "bench_support.h"
#include "games/chinese_chess/loop/board_picture.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v1.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v2.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v4.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "games/chinese_chess/loop/perft.h"
#include "platform/core/log.h"

namespace {

using namespace games::chinese_chess;
using namespace games::chinese_chess::loop;

// The opening is built inside the callback, so a count does not start from a state that an earlier
// one may have changed. The seats go in the mode's order, the first being the seat that
// runSearch() also takes as the one to move.
int runPerft(const LoopMode& mode, const std::vector<std::string>& args) {
    return bench::runPerftCommand(mode.name, args, [&](int depth) {
        LoopBoardState state = mode.opening();
        return perft(state, {mode.seats[0], mode.seats[1]}, depth);
    });
}

// A row of the search table before it is searched. toMove is the seat that makePlayer() builds the
// player for.
struct BenchPosition {
    std::string name;
    std::string toMove;
    LoopBoardState board;
};

// Gives nothing both when the file has no usable text and when its picture does not parse. In the
// second case the parser's reason is printed with the path.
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

// Every generation of the search player by its class name; the minimax generations draw among
// equal moves from a fixed seed, so a run repeats.
std::unique_ptr<LoopChineseChessAIBase> makePlayer(const std::string& name, const std::string& seat,
                                                   engine::RandomSource& random) {
    // These two generations get the generator by address, so the caller keeps it alive for as long
    // as the player.
    if (name == "LoopChineseChessAI") return std::make_unique<LoopChineseChessAI>(seat, &random);
    if (name == "LoopChineseChessAI_v1")
        return std::make_unique<LoopChineseChessAI_v1>(seat, &random);
    if (name == "LoopChineseChessAI_v2") return std::make_unique<LoopChineseChessAI_v2>(seat);
    if (name == "LoopChineseChessAI_v3") return std::make_unique<LoopChineseChessAI_v3>(seat);
    if (name == "LoopChineseChessAI_v4") return std::make_unique<LoopChineseChessAI_v4>(seat);
    // An unknown name gives null, which runSearch() uses to check the --player option.
    return nullptr;
}

// Makes one timed choice per position and prints a row for it. The exit code is 2 for a wrong
// player name, 1 for a position that cannot be read and 0 once the totals are printed.
int runSearch(const LoopMode& mode, const std::vector<std::string>& args) {
    std::optional<std::string> name = bench::playerName(args, "LoopChineseChessAI_v3");
    // One generator serves all rows, so the draws made for one position shift those of the next.
    // Adding a position file can therefore change which of several equal moves a later row shows.
    engine::Random seeded(1);
    // The player made here is thrown away at once; only whether the name is known counts.
    if (!name || !makePlayer(*name, "", seeded)) {
        std::fprintf(stderr,
                     "search: use --player LoopChineseChessAI, LoopChineseChessAI_v1 ... "
                     "LoopChineseChessAI_v4\n");
        return 2;
    }
    engine::Log::setQuiet(true);  // the per-choice log lines of a generation would break the table
    std::vector<BenchPosition> positions{{"opening", std::string(mode.seats[0]), mode.opening()}};
    for (const std::string& path : bench::benchFolderFiles("positions/" + std::string(mode.name))) {
        auto position = readPosition(path);
        // A bad file ends the run before the first search, so a printed table covers every file
        // found.
        if (!position) return 1;
        positions.push_back(std::move(*position));
    }
    bench::SearchTable table;
    for (const BenchPosition& p : positions) {
        // Building the player before the clock starts keeps its construction out of the measured
        // time.
        std::unique_ptr<LoopChineseChessAIBase> player = makePlayer(*name, p.toMove, seeded);
        auto start = bench::Clock::now();
        std::optional<LoopMove> move = player->AIBestMove(p.board);
        double ms = bench::msSince(start);
        const auto& report = player->lastReport();
        // A move from (3,0) to (3,4) is shown as "(3,0)->(3,4)". A position without a move still
        // gets its row.
        std::string shown = move ? fmt::format("({},{})->({},{})", move->from.x, move->from.y,
                                               move->to.x, move->to.y)
                                 : "none";
        table.row(p.name, p.toMove, shown, report.depth, report.tactical, report.nodes, ms);
    }
    table.printTotals();
    return 0;
}

// The mode is looked up when the command runs, so building kRegistrations does not depend on
// another source file's tables being initialised first. The name is held as a view and the
// lookup's result is used unchecked, so pass a string literal that loopModeByName() knows.
bench::BenchFunction forMode(std::string_view name,
                             int (*run)(const LoopMode&, const std::vector<std::string>&)) {
    return [name, run](const std::vector<std::string>& args) {
        return run(*loopModeByName(name), args);
    };
}

const bench::Registration kRegistrations[] = {
    bench::Registration{
        {"perft", "Loop_ChineseChess", "DEPTH", forMode("Loop_ChineseChess", runPerft)}},
    bench::Registration{{"perft", "Loop_ChineseChess_MaChe_Ex", "DEPTH",
                         forMode("Loop_ChineseChess_MaChe_Ex", runPerft)}},
    bench::Registration{{"search", "Loop_ChineseChess", "[--player NAME]",
                         forMode("Loop_ChineseChess", runSearch)}},
    bench::Registration{{"search", "Loop_ChineseChess_MaChe_Ex", "[--player NAME]",
                         forMode("Loop_ChineseChess_MaChe_Ex", runSearch)}},
};

}  // namespace
