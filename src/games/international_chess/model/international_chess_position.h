// A position of an international chess board as plain data: for each cell nothing or a piece of
// a named seat, the home seat of the half each cell lies in, and the turn counter that opens and
// closes the window of capture in passing. The scene copies its logical board into one to ask the
// rules, the check warning and the search; tests and benchmarks build one from a picture.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/cell_coord.h"
#include "framework/chess_init_config.h"
#include "games/international_chess/model/board_shape.h"
#include "games/international_chess/model/chess_piece.h"

namespace games::international_chess {

using framework::CellCoord;

// One entry of a move list: the cell reached and the coordinate the move reaches it by, whose row
// lies past either end of a ring when the move runs round it.
struct MoveTarget {
    std::int16_t square = 0;
    CellCoord reached;

    bool operator==(const MoveTarget&) const = default;
};

class InternationalChessPosition {
public:
    // Everything a move changes, kept apart from the seat names so it copies cheaply.
    struct Cells {
        std::array<std::int8_t, kMaxSquares> seats{};  // kNoSeat where empty
        std::array<ChessPiece, kMaxSquares> pieces{};
        std::array<std::int8_t, kMaxSquares> halfOwner{};  // the home seat of the cell's half
        int currentLoop = 0;

        bool operator==(const Cells&) const = default;
    };

    explicit InternationalChessPosition(BoardShape shape = kStandardBoard);

    // The opening of a layout: every piece placed with its start hook; rows from `firstUpperRow`
    // on belong to the seat the layout names at (0, upperSeatRow), the rows below to the seat it
    // names at (0, lowerSeatRow).
    static InternationalChessPosition fromLayout(
        BoardShape shape, const framework::ChessLayout<InternationalChessPieceType>& layout,
        int lowerSeatRow, int upperSeatRow, int firstUpperRow);

    const BoardShape& shape() const { return shape_; }

    std::int8_t seatIndex(std::string_view seatName);
    std::optional<std::int8_t> findSeat(std::string_view seatName) const;
    const std::string& seatName(std::int8_t seat) const {
        return seatNames_[static_cast<std::size_t>(seat)];
    }
    int seatCount() const { return static_cast<int>(seatNames_.size()); }
    // Rows from `firstUpperRow` on belong to the upper seat, the others to the lower one.
    void setHalves(std::string_view lowerSeat, std::string_view upperSeat, int firstUpperRow);
    std::int8_t halfOwner(int square) const {
        return cells_.halfOwner[static_cast<std::size_t>(square)];
    }

    int currentLoop() const { return cells_.currentLoop; }
    void setCurrentLoop(int loop) { cells_.currentLoop = loop; }

    // A new piece of a seat on a cell, replacing what stood there; `opening` runs a pawn's start
    // hook.
    ChessPiece& put(CellCoord at, std::string_view seatName, InternationalChessPieceType kind,
                    bool opening);
    void put(int square, const ChessPiece& piece);
    void clear(int square);

    const ChessPiece* at(int square) const {
        return cells_.seats[static_cast<std::size_t>(square)] == kNoSeat
                   ? nullptr
                   : &cells_.pieces[static_cast<std::size_t>(square)];
    }
    const ChessPiece* at(CellCoord c) const;
    ChessPiece* mutableAt(int square);
    std::int8_t seatAt(int square) const { return cells_.seats[static_cast<std::size_t>(square)]; }

    // ---- the board operations of the game, as the scene plays them
    // The target is emptied, then takes the piece, which counts the move.
    void move(int from, int to);
    // Castling: the two pieces change cells and both count a move.
    void swap(int a, int b);
    // Promotion: a new piece of the same seat, of kind `kind`, with no move counted.
    void promote(int square, InternationalChessPieceType kind);
    // A turn change: the window of capture in passing moves on.
    void nextTurn() { ++cells_.currentLoop; }

    // The piece's move list (empty for an empty cell). `closedRing` reads a ring as one closed
    // board, where a rook's or queen's two rays along the file may meet and list a cell once;
    // otherwise a ray that runs past an end reaches the neighbouring copy's cells.
    std::vector<MoveTarget> GetMoveable(int from, bool closedRing) const;
    // The pawn on `square` may promote where it stands.
    bool CanChange(int square) const;

    const Cells& cells() const { return cells_; }
    void restore(const Cells& cells) { cells_ = cells; }

    // Same seat names and the same cells, pieces and turn counter.
    bool operator==(const InternationalChessPosition& other) const = default;

private:
    BoardShape shape_;
    std::vector<std::string> seatNames_;
    Cells cells_;
};

}  // namespace games::international_chess
