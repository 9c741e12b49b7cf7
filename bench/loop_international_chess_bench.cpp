// Loop international chess: the move-tree count from the opening and the search player's choice
// from the opening and from the positions drawn under bench/positions/Loop_InternationalChess/,
// for the used player or another generation named by "--player".
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_registry.h"
#include "games/international_chess/loop/board_picture.h"
#include "games/international_chess/loop/loop_international_chess_ai_v3.h"
#include "games/international_chess/loop/loop_international_chess_ai_v4.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "games/international_chess/model/perft.h"
#include "platform/core/log.h"

namespace {

using namespace games::international_chess;
using namespace games::international_chess::loop;
using Clock = std::chrono::steady_clock;

constexpr const char* kMode = "Loop_InternationalChess";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int runPerft(const std::vector<std::string>& args) {
    int depth = args.empty() ? 0 : std::atoi(args[0].c_str());
    if (depth < 1) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1\n");
        return 2;
    }
    InternationalChessPosition pos = LoopOpening();
    auto start = Clock::now();
    std::uint64_t leaves = perft(pos, {kWhiteSeat, kBlackSeat}, depth);
    double ms = msSince(start);
    fmt::print("perft {} depth {} leaves {} ms {:.1f}\n", kMode, depth, leaves, ms);
    return 0;
}

struct BenchPosition {
    std::string name;
    std::string toMove;
    InternationalChessPosition board;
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

// Every generation of the search player by its class name.
std::unique_ptr<LoopDeepeningSearch> makePlayer(const std::string& name, const std::string& seat) {
    if (name == "Loop_InternationalChessAI_v3")
        return std::make_unique<Loop_InternationalChessAI_v3>(seat);
    if (name == "Loop_InternationalChessAI_v4")
        return std::make_unique<Loop_InternationalChessAI_v4>(seat);
    return nullptr;
}

// The player named by "--player NAME", the used one without it; nothing for other words.
std::optional<std::string> playerName(const std::vector<std::string>& args) {
    if (args.empty()) return "Loop_InternationalChessAI_v3";
    if (args.size() == 2 && args[0] == "--player") return args[1];
    return std::nullopt;
}

int runSearch(const std::vector<std::string>& args) {
    std::optional<std::string> name = playerName(args);
    if (!name || !makePlayer(*name, "")) {
        std::fprintf(
            stderr,
            "search: use --player Loop_InternationalChessAI_v3 or Loop_InternationalChessAI_v4\n");
        return 2;
    }
    engine::Log::setQuiet(true);  // the per-choice log lines would break the table
    std::vector<BenchPosition> positions{{"opening", std::string(kWhiteSeat), LoopOpening()}};
    for (const std::string& path : bench::benchFolderFiles(std::string("positions/") + kMode)) {
        auto position = readPosition(path);
        if (!position) return 1;
        positions.push_back(std::move(*position));
    }
    long long totalNodes = 0;
    double totalMs = 0, maxMs = 0;
    for (const BenchPosition& p : positions) {
        std::unique_ptr<LoopDeepeningSearch> player = makePlayer(*name, p.toMove);
        auto start = Clock::now();
        std::optional<AIRestlt> move = player->AIBestMove(p.board);
        double ms = msSince(start);
        const auto& report = player->lastReport();
        std::string shown = move ? fmt::format("({},{})->({},{}){}", move->from.x, move->from.y,
                                               move->to.x, move->to.y, move->promotion ? "=Q" : "")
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

const bench::Registration kRegistrations[] = {
    bench::Registration{{"perft", kMode, "DEPTH", runPerft}},
    bench::Registration{{"search", kMode, "[--player NAME]", runSearch}},
};

}  // namespace
