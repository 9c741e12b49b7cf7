// Double-layer positions drawn as text, one line per row from row 9 at the top down to row 0,
// each line its row number and nine points; a point shows its stack bottom piece first:
//
//   9  rr nn bb aa kk aa bb nn rr
//   4  .  .  .  Rn .  .  .  .  .
//
// "." is empty; letters name kinds as in xiangqi notation (r 车, n 马, b 象, a 士, k 将, c 炮,
// p 卒), upper case for the lower seat "红方" and lower case for the upper seat "黑方", so "Rn"
// is a red chariot under a black horse. A soldier is taken to have started on its seat's
// opening row (3 for red, 6 for black). Rows left out are empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "games/chinese_chess/double_layer/dl_board_state.h"

namespace games::chinese_chess::double_layer {

inline constexpr std::string_view kLowerSeat = "红方";
inline constexpr std::string_view kUpperSeat = "黑方";

// The position a picture shows, the seats registered lower seat first; nothing (and the reason
// in `error`) when it is malformed.
std::optional<DLBoardState> parseBoardPicture(std::string_view picture,
                                              std::string* error = nullptr);

// The picture of a position, all ten rows; seats other than the two pictured ones show as "?".
std::string formatBoardPicture(const DLBoardState& state);

}  // namespace games::chinese_chess::double_layer
