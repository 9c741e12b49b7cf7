// What the mode benchmarks share: timing, the perft command, position files and the search table.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/world.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start);
// The value at fraction p (0 to 1) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double p);

// A quiet client world on a manual clock with the program's scene table: what the frame
// benchmarks run, advancing the clock a frame at a time.
struct SceneWorld {
    SceneWorld();
    engine::ManualClock* clock;
    engine::World world;
};

// `perft MODE DEPTH`: counts the leaves DEPTH plies deep and prints the count, the time and the
// leaves per second.
int runPerftCommand(std::string_view mode, const std::vector<std::string>& args,
                    const std::function<std::uint64_t(int depth)>& countLeaves);

// The player named by "--player NAME", `usedPlayer` without arguments; nothing for other words.
std::optional<std::string> playerName(const std::vector<std::string>& args,
                                      const std::string& usedPlayer);

// A position file: a first line "to move: SEAT", then the picture.
struct PositionText {
    std::string name;  // the file name without its extension
    std::string toMove;
    std::string picture;
};
std::optional<PositionText> readPositionText(const std::string& path);

// One line per move choice and, last, the totals line with the slowest choice.
class SearchTable {
public:
    void row(const std::string& name, const std::string& toMove, const std::string& move, int depth,
             bool tactical, long long nodes, double ms);
    void printTotals() const;

private:
    long long nodes_ = 0;
    double ms_ = 0, maxMs_ = 0;
};

}  // namespace bench
