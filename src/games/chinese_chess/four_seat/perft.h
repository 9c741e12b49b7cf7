// Counting the four-seat move tree, the generator's regression check: the leaves of the tree of
// move-list entries, each a move that captures what stands on its target (an allied piece too),
// the four seats in turn, no end rule applied.
#pragma once

#include <cstdint>

#include "games/chinese_chess/four_seat/v4p_board_state.h"

namespace games::chinese_chess::four_seat {

// Seat `mover` moves first, then the seats after it in seat order; the state is left as given.
std::uint64_t perft(V4PBoardState& state, int mover, int depth);

}  // namespace games::chinese_chess::four_seat
