// Counting the four-seat move tree, the generator's regression check: the leaves of the tree of
// move-list entries as the game plays them (the unmoved king's entry on an unmoved own rook as an
// exchange, a piece of any other seat captured, a pawn that may promote becoming a queen, the turn
// counter moving on), the four seats in turn, no end rule applied.
#pragma once

#include <cstdint>

#include "games/international_chess/four_seat/crossed_boards.h"

namespace games::international_chess::four_seat {

// Seat `mover` moves first, then the seats after it in seat order; the boards are left as given.
std::uint64_t perft(CrossedBoards& boards, int mover, int depth);

}  // namespace games::international_chess::four_seat
