// The looped board's logical ring: 9 files of 18 ranks whose two ends are joined. A square is the
// index of a point in the board's point order (column by column), so x * 18 + y.
#pragma once

#include "games/chinese_chess/model/grid_coord.h"

namespace games::chinese_chess::loop {

inline constexpr int kColumns = 9;
inline constexpr int kRows = 18;
inline constexpr int kSquares = kColumns * kRows;
inline constexpr GridCoord kLoopBoardSize{kColumns, kRows};

constexpr bool validColumn(int x) {
    return x >= 0 && x < kColumns;
}

// A row of the ring for any row, e.g. -1 -> 17 and 18 -> 0.
constexpr int wrapRow(int y) {
    return ((y % kRows) + kRows) % kRows;
}
// The same for a row less than one ring away from the board, as every single step gives.
constexpr int wrapNear(int y) {
    return y < 0 ? y + kRows : (y >= kRows ? y - kRows : y);
}

constexpr int squareOf(int x, int y) {
    return x * kRows + y;
}
constexpr int squareOf(GridCoord c) {
    return squareOf(c.x, c.y);
}
constexpr int columnOf(int square) {
    return square / kRows;
}
constexpr int rowOf(int square) {
    return square % kRows;
}
constexpr GridCoord coordOf(int square) {
    return {columnOf(square), rowOf(square)};
}

// The ring's point at an unwrapped coordinate, or -1 for a column off the board.
constexpr int ringSquare(int x, int y) {
    return validColumn(x) ? squareOf(x, wrapRow(y)) : -1;
}

}  // namespace games::chinese_chess::loop
