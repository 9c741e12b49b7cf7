// The shape of an international chess board as the rules see it: its columns and rows, whether
// its rows run round into a ring, and the rows a pawn starts its direction from and promotes on.
// Cells are numbered column by column (x * rows + y), the order of a board's cell list.
#pragma once

namespace games::international_chess {

inline constexpr int kMaxSquares = 8 * 14;

struct BoardShape {
    int columns = 8;
    int rows = 8;
    bool ring = false;  // rows past either end continue at the other end

    bool operator==(const BoardShape&) const = default;

    constexpr int squares() const { return columns * rows; }
    constexpr int squareOf(int x, int y) const { return x * rows + y; }
    constexpr int columnOf(int square) const { return square / rows; }
    constexpr int rowOf(int square) const { return square % rows; }
    // The square at a coordinate whose row may lie past either end of a ring; -1 off the board.
    constexpr int resolve(int x, int y) const {
        if (x < 0 || x >= columns) return -1;
        if (y < 0 || y >= rows) {
            if (!ring) return -1;
            y = ((y % rows) + rows) % rows;
        }
        return squareOf(x, y);
    }
    // A pawn's row direction from the row it starts on.
    constexpr int pawnStartDirection(int row) const {
        if (ring) return row == 2 || row == 9 ? -1 : 1;
        return row < 5 ? 1 : -1;
    }
    // Whether a pawn in another seat's half promotes on this row.
    constexpr bool promotionRow(int row) const {
        return ring ? row == 3 || row == 10 : row == 0 || row == 7;
    }
};

inline constexpr BoardShape kStandardBoard{8, 8, false};

}  // namespace games::international_chess
