// The Go move rule on any stone board: place a stone, capture every opponent string left
// without a liberty, refuse a simple-ko retake and a suicide by undoing every change. The
// board is given as its points in board order, its orthogonal neighbour function and the
// test by which two points are the same point (board copies compare coordinates).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/chess_grid_change.h"
#include "framework/step_info.h"
#include "games/go/stones/get_neighbors.h"

namespace games::go {

// The last stone move of either player; none before the first, so the first move is never ko.
using KoMemory = std::optional<framework::StepInfo>;
using SamePoint =
    std::function<bool(const framework::ChessGridBase&, const framework::ChessGridBase&)>;

struct GoBoardView {
    std::vector<framework::ChessGridBase*> points;  // scanned for captures, in board order
    GetNeighbors neighbors;
    SamePoint samePoint = [](const framework::ChessGridBase& a, const framework::ChessGridBase& b) {
        return &a == &b;
    };
};

framework::GridBWState Opponent(framework::GridBWState colour);

// Plays `colour` on the empty point g: the applied changes, the placement first and then the
// captures in board order; empty, with the board as it was, when ko or suicide refuses it.
std::vector<framework::ChessGridChange> TryGoMove(const GoBoardView& board,
                                                  framework::ChessGridBase& g,
                                                  framework::GridBWState colour,
                                                  const KoMemory& ko);

// The ko memory of a move: the placed point with its present state, the captured points emptied.
framework::StepInfo MakeKoMemory(framework::ChessGridBase* placed,
                                 const std::vector<framework::ChessGridBase*>& captured);

}  // namespace games::go
