// Positions of the looped board drawn as text, one line per row from row 17 at the top down to
// row 0, each line its row number and nine points:
//
//   14  R N B A K A B N R
//   13  . . . . . . . . .
//
// "." is empty; letters name kinds as in xiangqi notation (r 车, n 马, b 象, a 士, k 将, c 炮,
// p 卒), upper case for "红方" and lower case for "黑方". A soldier off its start row carries its
// direction, "p+" towards higher rows or "p-" towards lower ones. Rows left out are empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "games/chinese_chess/loop/loop_board_state.h"

namespace games::chinese_chess::loop {

// The position a picture shows; nothing (and the reason in `error`) when it is malformed.
std::optional<LoopBoardState> parseBoardPicture(std::string_view picture,
                                                std::string* error = nullptr);

// The picture of a position, all eighteen rows.
std::string formatBoardPicture(const LoopBoardState& state);

}  // namespace games::chinese_chess::loop
