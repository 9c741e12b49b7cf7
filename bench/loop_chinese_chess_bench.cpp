// Loop Chinese chess, both layouts: the move-tree count from the opening and the search player's
// choice from the opening and from the positions drawn under bench/positions/<mode>/.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_registry.h"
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
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int runPerft(const LoopMode& mode, const std::vector<std::string>& args) {
    int depth = args.empty() ? 0 : std::atoi(args[0].c_str());
    if (depth < 1) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1\n");
        return 2;
    }
    LoopBoardState state = mode.opening();
    auto start = Clock::now();
    std::uint64_t leaves = perft(state, {mode.seats[0], mode.seats[1]}, depth);
    double ms = msSince(start);
    fmt::print("perft {} depth {} leaves {} ms {:.1f}\n", mode.name, depth, leaves, ms);
    return 0;
}

struct BenchPosition {
    std::string name;
    std::string toMove;
    LoopBoardState board;
};

// A position file: a first line "to move: SEAT", then the picture.
std::optional<BenchPosition> readPosition(const std::string& path) {
    std::string text = bench::readBenchFile(path);
    const std::string prefix = "to move: ";
    std::size_t eol = text.find('\n');
    if (text.rfind(prefix, 0) != 0 || eol == std::string::npos) {
        std::fprintf(stderr, "search: %s does not start with '%s'\n", path.c_str(), prefix.c_str());
        return std::nullopt;
    }
    std::string error;
    auto board = parseBoardPicture(std::string_view(text).substr(eol + 1), &error);
    if (!board) {
        std::fprintf(stderr, "search: %s: %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    return BenchPosition{name.substr(0, name.find('.')),
                         text.substr(prefix.size(), eol - prefix.size()), *board};
}

// Every generation of the search player by its class name; the minimax generations draw among
// equal moves from a fixed seed, so a run repeats.
std::unique_ptr<LoopChineseChessAIBase> makePlayer(const std::string& name, const std::string& seat,
                                                   engine::RandomSource& random) {
    if (name == "LoopChineseChessAI") return std::make_unique<LoopChineseChessAI>(seat, &random);
    if (name == "LoopChineseChessAI_v1")
        return std::make_unique<LoopChineseChessAI_v1>(seat, &random);
    if (name == "LoopChineseChessAI_v2") return std::make_unique<LoopChineseChessAI_v2>(seat);
    if (name == "LoopChineseChessAI_v3") return std::make_unique<LoopChineseChessAI_v3>(seat);
    if (name == "LoopChineseChessAI_v4") return std::make_unique<LoopChineseChessAI_v4>(seat);
    return nullptr;
}

// The player named by "--player NAME", the used one without it; nothing for other words.
std::optional<std::string> playerName(const std::vector<std::string>& args) {
    if (args.empty()) return "LoopChineseChessAI_v3";
    if (args.size() == 2 && args[0] == "--player") return args[1];
    return std::nullopt;
}

int runSearch(const LoopMode& mode, const std::vector<std::string>& args) {
    std::optional<std::string> name = playerName(args);
    engine::Random seeded(1);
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
        if (!position) return 1;
        positions.push_back(std::move(*position));
    }
    long long totalNodes = 0;
    double totalMs = 0, maxMs = 0;
    for (const BenchPosition& p : positions) {
        std::unique_ptr<LoopChineseChessAIBase> player = makePlayer(*name, p.toMove, seeded);
        auto start = Clock::now();
        std::optional<LoopMove> move = player->AIBestMove(p.board);
        double ms = msSince(start);
        const auto& report = player->lastReport();
        std::string shown = move ? fmt::format("({},{})->({},{})", move->from.x, move->from.y,
                                               move->to.x, move->to.y)
                                 : "none";
        fmt::print("{:<12} {} move {:<15} depth {}{} nodes {} ms {:.1f} nps {:.0f}\n", p.name,
                   p.toMove, shown, report.depth, report.tactical ? " (tactical)" : "",
                   report.nodes, ms, ms > 0 ? report.nodes * 1000.0 / ms : 0.0);
        totalNodes += report.nodes;
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
    }
    fmt::print("total nodes {} ms {:.1f} nps {:.0f} max_ms {:.1f}\n", totalNodes, totalMs,
               totalMs > 0 ? totalNodes * 1000.0 / totalMs : 0.0, maxMs);
    return 0;
}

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
