// The exclusive-territory scorer: each colour gets its living stones and the empty regions that
// only its living stones touch, after strings whose every liberty lies in the other colour's
// territory are set aside as dead. It knows a board only as its cells and its orthogonal
// neighbour function, and reads the cells' states without changing them.
#pragma once

#include <unordered_set>
#include <vector>

#include "games/go/stones/get_neighbors.h"

namespace framework {
class ChessGridBase;
}

namespace games::go::scoring {

class GOTest {
public:
    using Cell = framework::ChessGridBase;
    using CellSet = std::unordered_set<Cell*>;

    // Both areas of the position; no cell is in both.
    static void CalculateResult(const std::vector<Cell*>& allGrids,
                                const GetNeighbors& getNeighbors, CellSet& blackTerritory,
                                CellSet& whiteTerritory);
};

}  // namespace games::go::scoring
