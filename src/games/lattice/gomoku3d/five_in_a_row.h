// The win of 3D Gomoku: a placed stone completes five or more of its colour in a straight run
// along one of the lattice's 13 line directions.
#pragma once

#include "games/lattice/board/lattice_stones.h"

namespace games::lattice::gomoku3d {

// The stones of colour c next to p along step d, not counting p.
int RunLength(const LatticeStones& stones, LatticeCoord p, LatticeCoord d,
              framework::GridBWState c);
// Whether the stone of colour c at p stands in a run of five or more.
bool MakesFive(const LatticeStones& stones, LatticeCoord p, framework::GridBWState c);

}  // namespace games::lattice::gomoku3d
