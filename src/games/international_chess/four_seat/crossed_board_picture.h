// Positions of the crossed boards drawn as text: a line "board 0" or "board 1" opens a board's
// block, then one line per row from 7 at the top to 0, each its row number and eight cells:
//
//   board 0
//   1  0p 0p 0p .  .  .  .  .
//   0  0r .  .  .  0k .  .  0r
//
// "." is empty; a cell is a seat digit (0 to 3) and a kind letter as in chess notation (k 王,
// q 后, b 象, r 车, p 兵, n 马). An unmoved pawn takes its direction from its row and started on
// the board it stands on; a pawn that has moved carries its direction, "+" towards higher rows or
// "-" towards lower ones, and a further "x" when it started on the other board. Any other piece
// that has moved carries "*". Rows and boards left out are empty. Seats bear the mode's seat names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "games/international_chess/four_seat/crossed_boards.h"

namespace games::international_chess::four_seat {

// The position a picture shows; nothing (and the reason in `error`) when it is malformed.
std::optional<CrossedBoards> parseCrossedPicture(std::string_view picture,
                                                 std::string* error = nullptr);

// The picture of a position, both boards with all rows.
std::string formatCrossedPicture(const CrossedBoards& boards);

}  // namespace games::international_chess::four_seat
