/*
 * Decides a win from one stone by walking both ways from it until the colour breaks.
 */
#include "games/lattice/gomoku3d/five_in_a_row.h"

namespace games::lattice::gomoku3d {

int RunLength(const LatticeStones& stones, LatticeCoord p, LatticeCoord d,
              framework::GridBWState c) {
    int count = 0;
    for (LatticeCoord q = p + d; stones.Valid(q) && stones.at(q) == c; q += d) ++count;
    return count;
}

bool MakesFive(const LatticeStones& stones, LatticeCoord p, framework::GridBWState c) {
    for (LatticeCoord d : AllOffsets()) {
        // The stone at p adds the 1: two behind and two ahead give five.
        if (RunLength(stones, p, d, c) + RunLength(stones, p, -d, c) + 1 > 4) return true;
    }
    return false;
}

}  // namespace games::lattice::gomoku3d
