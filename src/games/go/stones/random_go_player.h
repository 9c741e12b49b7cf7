// The Go games' random computer players over a plain position: they draw among the empty points
// in board order exactly as the scene players always drew, and ask the position's rule, which
// refuses a point by its neighbours alone.
#pragma once

#include <optional>

#include "games/go/stones/go_position.h"
#include "platform/core/random.h"

namespace games::go {

using StoneChooser = std::optional<GoPlay> (*)(const GoPosition&, framework::GridBWState,
                                               engine::RandomSource&);

// Draws an empty point uniformly, and again without it while the rule refuses it (the body and
// the looped board).
std::optional<GoPlay> ChooseDrawnStone(const GoPosition& position, framework::GridBWState colour,
                                       engine::RandomSource& random);
// Shuffles the empty points and takes the first the rule accepts (the lattice).
std::optional<GoPlay> ChooseShuffledStone(const GoPosition& position, framework::GridBWState colour,
                                          engine::RandomSource& random);

}  // namespace games::go
