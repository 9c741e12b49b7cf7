// The colour of a cell or stone.
#pragma once

namespace framework {

enum class GridBWState : int { Null = 0, White = 1, Black = 2 };

}  // namespace framework
