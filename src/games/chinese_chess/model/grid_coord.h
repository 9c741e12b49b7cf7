// An integer board coordinate: column x and row y, as every Chinese chess board addresses points.
#pragma once

#include "framework/cell_coord.h"

namespace games::chinese_chess {

using GridCoord = framework::CellCoord;

}  // namespace games::chinese_chess
