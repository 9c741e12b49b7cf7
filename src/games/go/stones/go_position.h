// A stone board as plain data, copied from the scene on the main thread so that a computer
// player can read it on a worker: each point's colour in board order, its neighbours by index,
// and every string with its liberty count, found once. The Go move rule then decides a point by
// looking at its neighbours' strings only, so a refused candidate costs no scan of the board.
#pragma once

#include <optional>
#include <vector>

#include "framework/grid_bw_state.h"
#include "games/go/stones/go_move.h"

namespace games::go {

// A move the rule accepted: the placed point and the captured points, by index in board order.
struct GoPlay {
    int placed = -1;
    std::vector<int> captured;
    bool operator==(const GoPlay&) const = default;
};

// Makes an accepted play on the scene's points (the copied board's), as TryGoMove makes a move:
// the placement first, then the captures in board order; the changes made.
std::vector<framework::ChessGridChange> MakeGoPlay(
    const std::vector<framework::ChessGridBase*>& points, const GoPlay& play,
    framework::GridBWState colour);

// The ko memory as indices: the point placed last and how many stones that move took.
struct GoKo {
    int placed = -1;
    int captures = 0;
};

class GoPosition {
public:
    GoPosition(std::vector<framework::GridBWState> states, std::vector<std::vector<int>> neighbours,
               GoKo ko = {});
    // A copy of the board's points; a neighbour outside them (another copy of a looped board)
    // stands for the point the board's same-point test matches.
    static GoPosition Copy(const GoBoardView& board, const KoMemory& ko);

    int size() const { return static_cast<int>(states_.size()); }
    framework::GridBWState state(int point) const {
        return states_[static_cast<std::size_t>(point)];
    }
    std::vector<int> EmptyPoints() const;

    // TryGoMove's rule for `colour` on the empty point: every opponent string left without a
    // liberty is captured; a simple-ko retake and a suicide are refused (none).
    std::optional<GoPlay> Play(int point, framework::GridBWState colour) const;

private:
    void findStrings();
    const std::vector<int>& neighbours(int point) const {
        return neighbours_[static_cast<std::size_t>(point)];
    }
    int stringOf(int point) const { return stringOf_[static_cast<std::size_t>(point)]; }
    int liberties(int string) const { return liberties_[static_cast<std::size_t>(string)]; }
    // Whether the stone placed on `point` has a liberty once `captured` (sorted) is removed.
    bool breathes(int point, framework::GridBWState colour, const std::vector<int>& captured,
                  bool remoteCaptures) const;

    std::vector<framework::GridBWState> states_;
    std::vector<std::vector<int>> neighbours_;
    GoKo ko_;
    std::vector<int> stringOf_;              // -1 for an empty point
    std::vector<int> liberties_;             // per string: its distinct empty neighbours
    std::vector<std::vector<int>> members_;  // per string: its points in board order
    std::vector<int> breathless_;            // strings already without a liberty
};

}  // namespace games::go
