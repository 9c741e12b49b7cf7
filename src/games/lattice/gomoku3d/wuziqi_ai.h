// The pattern-scoring computer player of 3D Gomoku: every empty point is scored by the runs it
// would make along the 13 line axes for the computer and for its opponent, plus a small random
// term, and the best point is taken.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "games/lattice/board/lattice_stones.h"
#include "platform/core/random.h"

namespace games::lattice::gomoku3d {

// The 13 line axes, (dx, dy, dz) with dy the layer step.
extern const std::array<LatticeCoord, 13> directions3D;

// Extends a run from p along d: stones of colour c add to count; a stone of the other colour,
// or the lattice's edge, adds to blockCount and ends the walk; an empty point ends it.
void CheckOneSide(LatticeCoord p, LatticeCoord d, framework::GridBWState c,
                  const LatticeStones& points, int& count, int& blockCount);
// The score of one axis through p for colour c.
std::int64_t GetDirectionScore(LatticeCoord p, LatticeCoord d, framework::GridBWState c,
                               const LatticeStones& points);
// The sum over the 13 axes.
std::int64_t EvaluatePoint(LatticeCoord p, framework::GridBWState c, const LatticeStones& points);
// The computer's point, or none when no point is empty.
std::optional<LatticeCoord> AIWuZiQi(const LatticeStones& points, framework::GridBWState computer,
                                     engine::RandomSource& random);

}  // namespace games::lattice::gomoku3d
