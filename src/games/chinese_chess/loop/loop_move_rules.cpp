/*
 * Gathers what forEachTarget emits into a vector, rows left unwrapped: a chariot stepping up from
 * row 17 reports 18.
 */
#include "games/chinese_chess/loop/loop_move_rules.h"

namespace games::chinese_chess::loop {

std::vector<GridCoord> moveTargets(const SeatGrid& seats, const LoopPiece& piece, GridCoord at) {
    std::vector<GridCoord> targets;
    forEachTarget(seats, piece, at.x, at.y, [&targets](int, int x, int y) {
        targets.push_back({x, y});
    });
    return targets;
}

}  // namespace games::chinese_chess::loop
