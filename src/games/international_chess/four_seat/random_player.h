// The four-seat computer player: a piece of the seat to move chosen at random among those with a
// move, then one cell of its list at random. A castling candidate picked this way plays nothing;
// the computer never castles and never promotes.
#pragma once

#include <optional>

#include "games/international_chess/four_seat/crossed_boards.h"
#include "platform/core/random.h"

namespace games::international_chess::four_seat {

struct RandomMove {
    BoardCell from;
    BoardCell to;
    bool capture = false;

    bool operator==(const RandomMove&) const = default;
};

// Nothing when the seat has no piece with a move, or when the pick is a castling candidate.
std::optional<RandomMove> chooseRandomMove(const CrossedBoards& boards, int seat,
                                           engine::RandomSource& random);

}  // namespace games::international_chess::four_seat
