/*
 * Gives the benchmarks their shared timing, argument parsing and result lines. A perft run checks
 * its depth, times the caller's counting function and prints one line. A position file is split
 * into name, side to move and picture, and a search table sums its rows, so its totals line
 * belongs after the last row. Bad input comes back as exit code 2 or an empty optional, which
 * callers have to check.
 */
#include "bench_support.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/scene_table.h"
#include "bench_registry.h"
#include "platform/core/log.h"

namespace bench {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The world owns the clock; the raw pointer is kept only to advance it. This relies on `clock`
// being declared before `world`, since members initialize in that order.
SceneWorld::SceneWorld()
    : clock(new engine::ManualClock), world(std::unique_ptr<engine::Clock>(clock)) {
    engine::Log::setQuiet(true);
    app::registerScenes(world, app::StartupSettings{});
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest index: with 20 values, p 0.99 gives 18.81 + 0.5, so index
    // 19, the largest.
    std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

int runPerftCommand(std::string_view mode, const std::vector<std::string>& args,
                    const std::function<std::uint64_t(int depth)>& countLeaves) {
    int depth = args.empty() ? 0 : std::atoi(args[0].c_str());
    if (depth < 1) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1\n");
        return 2;
    }
    auto start = Clock::now();
    std::uint64_t leaves = countLeaves(depth);
    double ms = msSince(start);
    fmt::print("perft {} depth {} leaves {} ms {:.1f} leaves/s {:.0f}\n", mode, depth, leaves, ms,
               ms > 0 ? static_cast<double>(leaves) * 1000.0 / ms : 0.0);
    return 0;
}

std::optional<std::string> playerName(const std::vector<std::string>& args,
                                      const std::string& usedPlayer) {
    if (args.empty()) return usedPlayer;
    if (args.size() == 2 && args[0] == "--player") return args[1];
    return std::nullopt;
}

std::optional<PositionText> readPositionText(const std::string& path) {
    std::string text = readBenchFile(path);
    const std::string prefix = "to move: ";
    std::size_t eol = text.find('\n');
    // Searching backwards from position 0 matches only at the very start. An unreadable file
    // arrives as empty text and is refused here too.
    if (text.rfind(prefix, 0) != 0 || eol == std::string::npos) {
        std::fprintf(stderr, "search: %s does not start with '%s'\n", path.c_str(), prefix.c_str());
        return std::nullopt;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return PositionText{name.substr(0, name.find('.')),
                        text.substr(prefix.size(), eol - prefix.size()), text.substr(eol + 1)};
}

void SearchTable::row(const std::string& name, const std::string& toMove, const std::string& move,
                      int depth, bool tactical, long long nodes, double ms) {
    fmt::print("{:<12} {} move {:<15} depth {}{} nodes {} ms {:.1f} nps {:.0f}\n", name, toMove,
               move, depth, tactical ? " (tactical)" : "", nodes, ms,
               ms > 0 ? nodes * 1000.0 / ms : 0.0);
    nodes_ += nodes;
    ms_ += ms;
    maxMs_ = std::max(maxMs_, ms);
}

void SearchTable::printTotals() const {
    fmt::print("total nodes {} ms {:.1f} nps {:.0f} max_ms {:.1f}\n", nodes_, ms_,
               ms_ > 0 ? nodes_ * 1000.0 / ms_ : 0.0, maxMs_);
}

}  // namespace bench
