/*
 * Looks a point up by exact equality, which suits whole-number coordinates.
 */
#include "games/go/loop_go/board_holes.h"

#include <algorithm>

namespace games::go::loop_go {

bool BoardHoles::Contains(engine::Vec2 coord) const {
    return std::find(Holes.begin(), Holes.end(), coord) != Holes.end();
}

}  // namespace games::go::loop_go
