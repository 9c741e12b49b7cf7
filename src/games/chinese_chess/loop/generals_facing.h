// The game's test of two generals facing each other on an open stretch of a file of the ring.
#pragma once

#include "games/chinese_chess/loop/loop_board_state.h"

namespace games::chinese_chess::loop {

// From the first general in point order, the first piece met along +y (round the ring), and
// failing that along -y, is a general of another seat. Either open stretch of the file counts.
bool CheckWangFacing(const LoopBoardState& state);

}  // namespace games::chinese_chess::loop
