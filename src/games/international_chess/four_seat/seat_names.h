// The four seats of the mode, in turn order: seat 0 and seat 2 face each other on board 0, seat 3
// and seat 1 on board 1.
#pragma once

#include <array>
#include <string>

namespace games::international_chess::four_seat {

inline const std::array<std::string, 4> kSeatNames{"白方", "红方", "黑方", "蓝方"};

}  // namespace games::international_chess::four_seat
