// The two crossed 8-by-8 boards of four-seat international chess as plain data. Each board is split
// at its centre line into two halves of four rows, each the home of one seat: board 0 holds seat 0
// below and seat 2 above, board 1 seat 3 below and seat 1 above. Both boards number the four seats
// alike, so a piece keeps its seat index when it crosses over. The scene copies its boards into one
// to ask the rules; tests build one from a picture.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess::four_seat {

inline constexpr int kBoards = 2;
inline constexpr int kSeats = 4;
inline constexpr int kSide = 8;

// The seats of the halves (rows 0 to 3 below, rows 4 to 7 above).
constexpr int lowerSeat(int board) {
    return board == 0 ? 0 : 3;
}
constexpr int upperSeat(int board) {
    return board == 0 ? 2 : 1;
}
// The direction pieces of a cell's half face: away from the board's row-0 edge below, towards it
// above.
constexpr int cellForwardDir(int row) {
    return row < 4 ? 1 : -1;
}
constexpr bool onSquare(CellCoord c) {
    return c.x >= 0 && c.x < kSide && c.y >= 0 && c.y < kSide;
}

// A cell of one of the two boards.
struct BoardCell {
    int board = 0;
    CellCoord at;

    auto operator<=>(const BoardCell&) const = default;
};

constexpr bool validCell(BoardCell c) {
    return (c.board == 0 || c.board == 1) && onSquare(c.at);
}

class CrossedBoards {
public:
    // Empty boards with their halves, the seats named in seat order.
    explicit CrossedBoards(const std::array<std::string, kSeats>& seatNames);
    // The standard opening on both boards, each pawn started on its board.
    static CrossedBoards opening(const std::array<std::string, kSeats>& seatNames);

    const InternationalChessPosition& board(int b) const {
        return boards_[static_cast<std::size_t>(b)];
    }
    InternationalChessPosition& board(int b) { return boards_[static_cast<std::size_t>(b)]; }
    const std::string& seatName(int seat) const {
        return boards_[0].seatName(static_cast<std::int8_t>(seat));
    }

    const ChessPiece* at(BoardCell c) const {
        return validCell(c) ? board(c.board).at(c.at) : nullptr;
    }
    // A new piece of a seat; a pawn gets its start hook (row direction, start board) when
    // `opening`.
    ChessPiece& put(BoardCell c, int seat, InternationalChessPieceType kind, bool opening);
    void clear(BoardCell c);

    // The target is emptied, then takes the piece, which counts the move.
    void move(BoardCell from, BoardCell to);
    // Castling on one board: the two pieces change cells and both count a move.
    void swap(int b, CellCoord x, CellCoord y) { board(b).swap(square(x), square(y)); }
    void promote(BoardCell c, InternationalChessPieceType kind) {
        board(c.board).promote(square(c.at), kind);
    }
    // The pawn on that cell stands on a foreign half's edge row.
    bool CanChange(BoardCell c) const {
        return validCell(c) && board(c.board).CanChange(square(c.at));
    }
    void nextTurn();

    // Whether some king of the seat stands on either board.
    bool hasKing(int seat) const;
    // The cells holding pieces of a seat, board 0 then board 1, each in cell order.
    std::vector<BoardCell> piecesOf(int seat) const;

    static int square(CellCoord c) { return kStandardBoard.squareOf(c.x, c.y); }
    static CellCoord coordOf(int square) {
        return {kStandardBoard.columnOf(square), kStandardBoard.rowOf(square)};
    }

    bool operator==(const CrossedBoards&) const = default;

private:
    std::array<InternationalChessPosition, kBoards> boards_;
};

}  // namespace games::international_chess::four_seat
