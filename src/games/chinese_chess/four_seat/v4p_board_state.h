// A four-seat position as plain data: the two joined 9-by-10 boards, each point empty or holding
// a piece of a seat (0 to 3). The scene copies its boards into one to ask the rules, and the tests
// build one from a picture.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/chess_init_config.h"
#include "games/chinese_chess/model/chinese_chessboard_geometry.h"
#include "games/chinese_chess/model/chinese_piece_type.h"
#include "games/chinese_chess/model/grid_coord.h"

namespace games::chinese_chess::four_seat {

inline constexpr int kBoards = 2;
inline constexpr int kSeats = 4;
inline constexpr int kColumns = ChineseChessboardGeometry::Size.x;
inline constexpr int kRows = ChineseChessboardGeometry::Size.y;
inline constexpr int kPointsPerBoard = kColumns * kRows;
inline constexpr std::int8_t kNoSeat = -1;  // a piece whose seat name no seat of the game bears

// A point of one of the two boards.
struct V4PPoint {
    int board = 0;
    GridCoord at;

    auto operator<=>(const V4PPoint&) const = default;
};

constexpr bool onBoard(GridCoord c) {
    return c.x >= 0 && c.x < kColumns && c.y >= 0 && c.y < kRows;
}
constexpr bool validPoint(V4PPoint p) {
    return (p.board == 0 || p.board == 1) && onBoard(p.at);
}

// +1 on the lower half (rows 0 to 4), -1 on the upper half (rows 5 to 9): away from the row-0 edge.
constexpr int forwardDirOf(int row) {
    return row < 5 ? 1 : -1;
}

// The seats of the halves: board 0 holds seat 0 below and seat 2 above, board 1 seat 3 below and
// seat 1 above.
constexpr int lowerSeat(int board) {
    return board == 0 ? 0 : 3;
}
constexpr int upperSeat(int board) {
    return board == 0 ? 2 : 1;
}
// The seat owning a point's half; none on the two river rows 4 and 5.
constexpr std::optional<int> halfOwner(int board, int row) {
    if (row <= 3) return lowerSeat(board);
    if (row >= 6) return upperSeat(board);
    return std::nullopt;
}
// The board and the half a seat's opening stands on.
constexpr int homeBoard(int seat) {
    return seat == 0 || seat == 2 ? 0 : 1;
}
constexpr bool homeIsUpper(int seat) {
    return seat == 1 || seat == 2;
}

struct V4PPiece {
    ChinesePieceType kind = ChinesePieceType::车;
    std::int8_t seat = kNoSeat;
    std::int8_t startY = 0;           // a soldier's row at game start
    std::int8_t startBoardIndex = 0;  // a soldier's board at game start

    bool operator==(const V4PPiece&) const = default;
};

class V4PBoardState {
public:
    // The two boards' openings: each layout's seat names are looked up in `seatNames` (their
    // position is the seat), and every piece gets its start hook on its point.
    static V4PBoardState fromLayouts(
        const std::array<framework::ChessLayout<ChinesePieceType>, kBoards>& layouts,
        const std::vector<std::string>& seatNames);

    const V4PPiece* at(V4PPoint p) const;
    // A piece on a point, replacing what stood there; `opening` notes a soldier's start there.
    void put(V4PPoint p, V4PPiece piece, bool opening = false);
    void clear(V4PPoint p);
    // Moves a piece, capturing what stood on the target.
    void move(V4PPoint from, V4PPoint to);

    // Every occupied point, board 0 then board 1, each column by column.
    std::vector<V4PPoint> occupied() const;

    bool operator==(const V4PBoardState&) const = default;

private:
    static std::size_t index(V4PPoint p) {
        return static_cast<std::size_t>(p.board * kPointsPerBoard +
                                        ChineseChessboardGeometry::index(p.at));
    }

    std::array<std::optional<V4PPiece>, kBoards * kPointsPerBoard> points_{};
};

}  // namespace games::chinese_chess::four_seat
