// The hole layouts of loop Go with holes: the points cut out of the board for each of the four
// map numbers, on the standard 19 x 19 board and on the small 9 x 9 board. Every layout keeps
// each remaining point connected to the rest of the board.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace games::go::loop_go {

inline constexpr int kHoleMapCount = 4;

// The holes of map `mapId` (0 to 3) on a board of `size` points a side (19 or 9).
std::vector<engine::Vec2> HoleMap(int mapId, int size);

}  // namespace games::go::loop_go
