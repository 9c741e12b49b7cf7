/*
 * Keeps a position as flat arrays indexed by square and plays the game's board changes on them.
 * The seats array decides whether a cell is empty and the pieces array holds the details, so put
 * and clear write both. Seat names are numbered as they are first met, and the cells hold only the
 * numbers. The moves, swaps and promotions leave the turn counter alone; the caller advances it
 * with nextTurn.
 */
#include "games/international_chess/model/international_chess_position.h"

#include <cassert>

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess {

InternationalChessPosition::InternationalChessPosition(BoardShape shape) : shape_(shape) {
    assert(shape.squares() <= kMaxSquares);
    // Zero is a real seat index, so the arrays are filled with kNoSeat, squares beyond a smaller
    // shape included.
    cells_.seats.fill(kNoSeat);
    cells_.halfOwner.fill(kNoSeat);
}

InternationalChessPosition InternationalChessPosition::fromLayout(
    BoardShape shape, const framework::ChessLayout<InternationalChessPieceType>& layout,
    int lowerSeatRow, int upperSeatRow, int firstUpperRow) {
    InternationalChessPosition pos(shape);
    auto seatAt = [&layout](int row) {
        auto entry = layout.find({0, row});
        return entry == layout.end() ? std::string() : entry->second.seatName;
    };
    // The halves come before the pieces, so two different seats are numbered 0 for the lower and 1
    // for the upper, whatever order the layout is walked in.
    pos.setHalves(seatAt(lowerSeatRow), seatAt(upperSeatRow), firstUpperRow);
    for (const auto& [coord, entry] : layout) pos.put(coord, entry.seatName, entry.kind, true);
    return pos;
}

std::int8_t InternationalChessPosition::seatIndex(std::string_view seatName) {
    if (auto found = findSeat(seatName)) return *found;
    // Seat numbers are std::int8_t; with this limit the highest one given out is 126.
    assert(seatNames_.size() < 127);
    seatNames_.emplace_back(seatName);
    return static_cast<std::int8_t>(seatNames_.size() - 1);
}

std::optional<std::int8_t> InternationalChessPosition::findSeat(std::string_view seatName) const {
    for (std::size_t i = 0; i < seatNames_.size(); ++i) {
        if (seatNames_[i] == seatName) return static_cast<std::int8_t>(i);
    }
    return std::nullopt;
}

void InternationalChessPosition::setHalves(std::string_view lowerSeat, std::string_view upperSeat,
                                           int firstUpperRow) {
    std::int8_t lower = seatIndex(lowerSeat);
    std::int8_t upper = seatIndex(upperSeat);
    for (int square = 0; square < shape_.squares(); ++square) {
        // With firstUpperRow 4, rows 0 to 3 go to lower and row 4 is the first of upper.
        cells_.halfOwner[static_cast<std::size_t>(square)] =
            shape_.rowOf(square) < firstUpperRow ? lower : upper;
    }
}

ChessPiece& InternationalChessPosition::put(CellCoord at, std::string_view seatName,
                                            InternationalChessPieceType kind, bool opening) {
    ChessPiece piece;
    piece.kind = kind;
    piece.seat = seatIndex(seatName);
    // The start hook runs before the piece is stored, because put copies it.
    if (opening && piece.isPawn()) pawnOnGameStart(piece, at.y, shape_.pawnStartDirection(at.y));
    int square = shape_.squareOf(at.x, at.y);
    put(square, piece);
    return cells_.pieces[static_cast<std::size_t>(square)];
}

void InternationalChessPosition::put(int square, const ChessPiece& piece) {
    assert(square >= 0 && square < shape_.squares() && piece.seat != kNoSeat);
    cells_.seats[static_cast<std::size_t>(square)] = piece.seat;
    cells_.pieces[static_cast<std::size_t>(square)] = piece;
}

void InternationalChessPosition::clear(int square) {
    cells_.seats[static_cast<std::size_t>(square)] = kNoSeat;
    // The piece is reset too because Cells compares both arrays: leftover data in an empty cell
    // would make two equal positions differ.
    cells_.pieces[static_cast<std::size_t>(square)] = ChessPiece{};
}

const ChessPiece* InternationalChessPosition::at(CellCoord c) const {
    // Rows are not wrapped here, so a coordinate past a ring's end gives null.
    if (c.x < 0 || c.x >= shape_.columns || c.y < 0 || c.y >= shape_.rows) return nullptr;
    return at(shape_.squareOf(c.x, c.y));
}

ChessPiece* InternationalChessPosition::mutableAt(int square) {
    // A seat changed through this pointer would not reach the seats array, so only other fields
    // may be edited this way.
    return seatAt(square) == kNoSeat ? nullptr : &cells_.pieces[static_cast<std::size_t>(square)];
}

void InternationalChessPosition::move(int from, int to) {
    const ChessPiece* piece = at(from);
    assert(piece);
    // Copied first, since clear wipes the piece the pointer refers to. A piece on the target is
    // overwritten by put. A pawn taken in passing stands on another cell and needs its own clear,
    // and a castling target holds an own piece, so that entry needs swap instead.
    ChessPiece moving = *piece;
    clear(from);
    onMove(moving, shape_.rowOf(to), cells_.currentLoop);
    put(to, moving);
}

void InternationalChessPosition::swap(int a, int b) {
    assert(at(a) && at(b));
    // Both pieces are copied before either put, which would otherwise overwrite one of them. Each
    // then counts its move with the row it goes to.
    ChessPiece fromA = *at(a);
    ChessPiece fromB = *at(b);
    onMove(fromA, shape_.rowOf(b), cells_.currentLoop);
    onMove(fromB, shape_.rowOf(a), cells_.currentLoop);
    put(b, fromA);
    put(a, fromB);
}

void InternationalChessPosition::promote(int square, InternationalChessPieceType kind) {
    const ChessPiece* pawn = at(square);
    assert(pawn);
    ChessPiece promoted;
    promoted.kind = kind;
    promoted.seat = pawn->seat;
    put(square, promoted);
}

std::vector<MoveTarget> InternationalChessPosition::GetMoveable(int from, bool closedRing) const {
    std::vector<MoveTarget> out;
    forEachTarget(*this, from, closedRing, [&out](int square, int x, int y) {
        out.push_back({static_cast<std::int16_t>(square), {x, y}});
    });
    return out;
}

bool InternationalChessPosition::CanChange(int square) const {
    const ChessPiece* pawn = at(square);
    return pawn && pawn->isPawn() && halfOwner(square) != pawn->seat &&
           shape_.promotionRow(shape_.rowOf(square));
}

}  // namespace games::international_chess
