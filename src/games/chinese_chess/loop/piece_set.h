// A set of the piece ids of one search position, wide enough for a piece on every point of the
// ring, so a list's victims and the pieces a move touches are kept without allocation.
#pragma once

#include "framework/index_set.h"
#include "games/chinese_chess/loop/loop_ring.h"

namespace games::chinese_chess::loop {

using PieceSet = framework::IndexSet<kSquares>;

}  // namespace games::chinese_chess::loop
