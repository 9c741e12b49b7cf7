// The standard 9-by-10 board: its size, its point spacing and the order of its points.
#pragma once

#include "games/chinese_chess/model/grid_coord.h"

namespace games::chinese_chess {

struct ChineseChessboardGeometry {
    static constexpr GridCoord Size{9, 10};
    static constexpr GridCoord GridWorldSize{1, 1};

    // Points are held column by column.
    static constexpr int index(GridCoord c) { return c.x * Size.y + c.y; }
};

}  // namespace games::chinese_chess
