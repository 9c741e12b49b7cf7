// Counting the double-layer move tree, the generator's regression check: the leaves of the tree
// of playable moves (captures and stacking moves), seats moving in turn, no end rule applied.
#pragma once

#include <cstdint>

#include "games/chinese_chess/double_layer/dl_board_state.h"

namespace games::chinese_chess::double_layer {

// Seat `mover` moves first and the seats alternate; the state is left as it was given.
std::uint64_t perft(DLBoardState& state, std::int8_t mover, int depth);

}  // namespace games::chinese_chess::double_layer
