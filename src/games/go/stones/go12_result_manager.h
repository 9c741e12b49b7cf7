// The shared counting helpers of the Go games: the liberty counter that the move rule, the
// capture scan and the computer player use on any board given by its neighbour function.
#pragma once

#include <unordered_set>

#include "games/go/stones/get_neighbors.h"

namespace games::go {

class Go12_ResultManager {
public:
    using GridSet = std::unordered_set<framework::ChessGridBase*>;

    // The number of distinct empty points next to the string holding startGrid (a stone);
    // excluded ends up holding the string and emptyGrid its liberties. Pass two new sets.
    static int GetQi(const GetNeighbors& getNeighbors, framework::ChessGridBase* startGrid,
                     GridSet& excluded, GridSet& emptyGrid);
    // The same with sets of its own.
    static int GetQi(const GetNeighbors& getNeighbors, framework::ChessGridBase* startGrid);
};

}  // namespace games::go
