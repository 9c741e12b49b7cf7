// Positions of the ring drawn as text, one line per row from row 13 at the top down to row 0,
// each line its row number and eight cells:
//
//   10  R N B Q K B N R
//    9  P P P P P P P P
//
// "." is empty; letters name kinds as in chess notation (k 王, q 后, b 象, r 车, p 兵, n 马),
// upper case for "白方" and lower case for "黑方". A pawn on one of the start rows 2, 4, 9, 11 is
// unmoved; a pawn that has moved carries its direction, "p+" towards higher rows or "p-" towards
// lower ones. Any other piece that has moved carries "*". Rows left out are empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess::loop {

// The position a picture shows, "黑方" as seat 0 and "白方" as seat 1; nothing (and the reason
// in `error`) when it is malformed.
std::optional<InternationalChessPosition> parseBoardPicture(std::string_view picture,
                                                            std::string* error = nullptr);

// The picture of a position, all fourteen rows.
std::string formatBoardPicture(const InternationalChessPosition& pos);

}  // namespace games::international_chess::loop
