// Four-seat positions drawn as text: one line per row from row 9 at the top down to row 0, each
// line its row number, the nine points of board 0, "|" and the nine points of board 1:
//
//   9  r2 n2 b2 a2 k2 a2 b2 n2 r2 | r1 n1 b1 a1 k1 a1 b1 n1 r1
//   0  r0 n0 b0 a0 k0 a0 b0 n0 r0 | r3 n3 b3 a3 k3 a3 b3 n3 r3
//
// "." is empty; a piece is a letter naming its kind as in xiangqi notation (r 车, n 马, b 象,
// a 士, k 将, c 炮, p 卒) and its seat's digit. A soldier is taken to have started on its seat's
// opening row of its seat's home board. Rows left out are empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "games/chinese_chess/four_seat/v4p_board_state.h"

namespace games::chinese_chess::four_seat {

// The position a picture shows; nothing (and the reason in `error`) when it is malformed.
std::optional<V4PBoardState> parseBoardPicture(std::string_view picture,
                                               std::string* error = nullptr);

// The picture of a position, all ten rows; a piece without a seat shows the digit "?".
std::string formatBoardPicture(const V4PBoardState& state);

// A point as "0:4,5" (board, column, row) for tests and log lines.
std::string pointText(V4PPoint p);

}  // namespace games::chinese_chess::four_seat
