// The move rule of 3D Reversi: a stone goes on an empty point from which, along at least one of
// the 26 step directions, a run of opponent stones is closed by a stone of the mover's colour;
// every such run turns.
#pragma once

#include <utility>
#include <vector>

#include "games/lattice/board/lattice_stones.h"

namespace games::lattice::reversi3d {

// Each legal point with the stones a placement there turns, in the order found.
using ReversiMoves = std::vector<std::pair<LatticeCoord, std::vector<LatticeCoord>>>;

ReversiMoves FindAvaliableGrid(const LatticeStones& stones, framework::GridBWState c);

}  // namespace games::lattice::reversi3d
