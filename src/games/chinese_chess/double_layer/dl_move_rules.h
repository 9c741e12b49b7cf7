// The move rules of the seven kinds on the double-layer board. A piece may end on a point that
// holds a single piece of its own seat (it is stacked there); a capture takes only the top piece;
// for rays, legs and eyes a point is empty only when its stack is empty. Lists are pseudo-legal.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <vector>

#include "games/chinese_chess/double_layer/dl_board_state.h"

namespace games::chinese_chess::double_layer {

// One entry of a move list: the target point and whether moving there takes its top piece.
struct DLTarget {
    GridCoord to;
    bool capture = false;

    bool operator==(const DLTarget&) const = default;
};

// The most entries one piece's list can hold: a chariot's four rays over the 9-by-10 board.
inline constexpr int kMaxTargets = 24;

// A piece's move list held in place, so that listing moves allocates nothing, with the points
// it names as captures and as plain moves marked for a test in constant time.
class DLTargetList {
public:
    void push_back(DLTarget t) {
        assert(size_ < kMaxTargets && onBoard(t.to));
        items_[static_cast<std::size_t>(size_++)] = t;
        named_[t.capture].set(index(t.to));
    }
    const DLTarget* begin() const { return items_.data(); }
    const DLTarget* end() const { return items_.data() + size_; }
    int size() const { return size_; }
    bool contains(DLTarget t) const { return onBoard(t.to) && named_[t.capture].test(index(t.to)); }

private:
    static std::size_t index(GridCoord c) {
        return static_cast<std::size_t>(ChineseChessboardGeometry::index(c));
    }

    std::array<DLTarget, kMaxTargets> items_{};
    int size_ = 0;
    std::array<std::bitset<kPoints>, 2> named_{};  // [1] the captures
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
void listTargets(const DLBoardState& state, GridCoord from, DLTargetList& out);
std::vector<DLTarget> moveTargets(const DLBoardState& state, GridCoord from);

// Plays out the choice of a target of the list: a capture when the target's top belongs to
// another seat and the list takes it; else a stacking (or plain) move when the target holds
// fewer than two pieces and the list does not take it; else nothing.
DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, GridCoord to);
// The same with the list of `from` already made.
DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, const DLTargetList& list,
                        GridCoord to);

// Two generals of different seats face each other: walking up a file from a lower-half general
// over empty points meets another seat's general. Only top pieces count.
bool generalsFacing(const DLBoardState& state);

}  // namespace games::chinese_chess::double_layer
