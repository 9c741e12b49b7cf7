// The neighbour function of a stone board: the cells next to a cell, in an order the board
// fixes. The liberty counter and the scorers know a board only through such functions.
#pragma once

#include <functional>
#include <vector>

namespace framework {
class ChessGridBase;
}

namespace games::go {

using GetNeighbors =
    std::function<std::vector<framework::ChessGridBase*>(framework::ChessGridBase*)>;

}  // namespace games::go
