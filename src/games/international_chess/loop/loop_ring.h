// The ring of loop international chess: 8 files of 14 ranks whose two ends are joined, the
// lower half (rows 0 to 7) "黑方"'s, seat 0, and the upper half (rows 8 to 13) "白方"'s, seat 1,
// which moves first.
#pragma once

#include <string_view>

#include "games/international_chess/model/board_shape.h"

namespace games::international_chess::loop {

inline constexpr int kColumns = 8;
inline constexpr int kRows = 14;
inline constexpr BoardShape kLoopBoard{kColumns, kRows, true};
inline constexpr int kFirstUpperRow = 8;

inline constexpr std::string_view kBlackSeat = "黑方";
inline constexpr std::string_view kWhiteSeat = "白方";

constexpr bool onBoard(int x, int y) {
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

}  // namespace games::international_chess::loop
