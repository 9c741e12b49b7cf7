// One stone move as cell changes: the placed stone and the stones it captured. The Go games
// keep the last one as their simple-ko memory.
#pragma once

#include <vector>

#include "framework/chess_grid_change.h"

namespace framework {

struct StepInfo {
    ChessGridChange current;
    std::vector<ChessGridChange> otherChanges;

    explicit StepInfo(ChessGridChange placed) : current(placed) {}
};

}  // namespace framework
