// The move rules of the seven kinds on the two joined boards. A step across the river reaches the
// three other halves at once: the half across the river on the same board, and on the other
// board the half at the same row and the half at the mirrored row. Rays and jumps that went
// across go on away from the river in the half they entered. Lists are pseudo-legal: nothing
// tests the mover's own general, and every piece of another seat (an allied one too) is a target.
#pragma once

#include <vector>

#include "games/chinese_chess/four_seat/v4p_board_state.h"

namespace games::chinese_chess::four_seat {

// The points a step by `offset` from `source` reaches, in order: the target on the source's
// board, then, for a step across the river, the other board's point at the target's row and at
// the mirrored row (each when it exists). Empty when the step leaves every board.
std::vector<V4PPoint> GetOffsetGrids(V4PPoint source, GridCoord offset);

// The two points lie on different boards or on different sides of a board's river.
constexpr bool CrossRiver(V4PPoint a, V4PPoint b) {
    return a.board != b.board || (4.5 - a.at.y) * (4.5 - b.at.y) < 0;
}

// A soldier that stands on another board than it started on, or more than a row from its start.
constexpr bool HasPassRiver(const V4PPiece& soldier, V4PPoint at) {
    int d = at.at.y - soldier.startY;
    return at.board != soldier.startBoardIndex || d > 1 || d < -1;
}

// The move list of the piece on `from`, in the order of its kind's rule; empty for an empty point.
std::vector<V4PPoint> moveTargets(const V4PBoardState& state, V4PPoint from);

// The move list of the piece on `from` names `target`.
bool IsReachable(const V4PBoardState& state, V4PPoint from, V4PPoint target);

// The generals that see a general of another seat along their file (across the river into every
// half it reaches), each point once, in the order found; empty when none meet.
std::vector<V4PPoint> CheckWangMeet(const V4PBoardState& state);

// Who gives check to whom: each threatened seat once, with the first attacking seat found.
struct WangDanger {
    std::vector<int> attackers;
    std::vector<int> threatened;

    bool operator==(const WangDanger&) const = default;
};
WangDanger CheckWangDanger(const V4PBoardState& state);

}  // namespace games::chinese_chess::four_seat
