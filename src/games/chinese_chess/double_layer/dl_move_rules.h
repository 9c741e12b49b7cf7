// The move rules of the seven kinds on the double-layer board. A piece may end on a point that
// holds a single piece of its own seat (it is stacked there); a capture takes only the top piece;
// for rays, legs and eyes a point is empty only when its stack is empty. Lists are pseudo-legal.
#pragma once

#include <vector>

#include "games/chinese_chess/double_layer/dl_board_state.h"

namespace games::chinese_chess::double_layer {

// One entry of a move list: the target point and whether moving there takes its top piece.
struct DLTarget {
    GridCoord to;
    bool capture = false;

    bool operator==(const DLTarget&) const = default;
};

// What a chosen target of a move list does when played.
enum class DLMoveKind { None, Capture, Stack };

// One point lies on rows 0 to 4 and the other on rows 5 to 9.
constexpr bool CrossRiver(int y1, int y2) {
    return (4.5 - y1) * (4.5 - y2) < 0;
}

// A soldier more than one row away from its starting row.
constexpr bool HasPassRiver(const DLPiece& soldier, int row) {
    int d = row - soldier.startY;
    return d > 1 || d < -1;
}

// A piece of `mover`'s seat may end here: fewer than two pieces, or two under another seat's top.
bool CanMoveTo(const DLBoardState& state, const DLPiece& mover, GridCoord target);

// The move list of the top piece of `from`, in the order of the kind's rule; empty for an empty
// point.
std::vector<DLTarget> moveTargets(const DLBoardState& state, GridCoord from);

// Plays out the choice of a target of the list: a capture when the target's top belongs to
// another seat and the list takes it; else a stacking (or plain) move when the target holds
// fewer than two pieces and the list does not take it; else nothing.
DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, GridCoord to);

// Two generals of different seats face each other: walking up a file from a lower-half general
// over empty points meets another seat's general. Only top pieces count.
bool generalsFacing(const DLBoardState& state);

}  // namespace games::chinese_chess::double_layer
