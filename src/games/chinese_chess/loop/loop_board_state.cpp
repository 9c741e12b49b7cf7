/*
 * Stores a position as a seat index and a piece per point, with seat names numbered in order of
 * first use. Loading a layout goes through the named put(), which builds the piece and hands it to
 * the plain put(); move() is made of at(), clear() and put(). Whether a point is empty is read
 * from seats_ alone, so seats_ and pieces_ have to be written together.
 */
#include "games/chinese_chess/loop/loop_board_state.h"

#include <cassert>

namespace games::chinese_chess::loop {

LoopBoardState LoopBoardState::fromLayout(const framework::ChessLayout<ChinesePieceType>& layout) {
    LoopBoardState state;
    for (const auto& [coord, entry] : layout) state.put(coord, entry.seatName, entry.kind, true);
    return state;
}

std::int8_t LoopBoardState::seatIndex(std::string_view seatName) {
    if (auto found = findSeat(seatName)) return *found;
    assert(seatNames_.size() < 127);
    seatNames_.emplace_back(seatName);
    return static_cast<std::int8_t>(seatNames_.size() - 1);
}

std::optional<std::int8_t> LoopBoardState::findSeat(std::string_view seatName) const {
    for (std::size_t i = 0; i < seatNames_.size(); ++i) {
        if (seatNames_[i] == seatName) return static_cast<std::int8_t>(i);
    }
    return std::nullopt;
}

LoopPiece& LoopBoardState::put(GridCoord at, std::string_view seatName, ChinesePieceType kind,
                               bool opening) {
    LoopPiece piece = makeLoopPiece(kind, seatIndex(seatName), seatName);
    // Runs before the piece is stored, so that what the hook sets is part of the stored copy.
    if (opening) onGameStart(piece, seatName, at.y);
    put(at, piece);
    return pieces_[squareOf(at)];
}

void LoopBoardState::put(GridCoord at, const LoopPiece& piece) {
    assert(validColumn(at.x) && at.y >= 0 && at.y < kRows && piece.seat != kNoSeat);
    int square = squareOf(at);
    seats_[square] = piece.seat;
    pieces_[square] = piece;
}

void LoopBoardState::clear(GridCoord at) {
    int square = squareOf(at);
    seats_[square] = kNoSeat;
    // Back to the default piece, because operator== compares pieces_ on empty points too.
    pieces_[square] = LoopPiece{};
}

void LoopBoardState::move(GridCoord from, GridCoord to) {
    const LoopPiece* piece = at(from);
    assert(piece);
    // A copy, since at() points into pieces_ and clear() resets that very entry.
    LoopPiece moving = *piece;
    clear(from);
    put(to, moving);
}

const LoopPiece* LoopBoardState::at(GridCoord c) const {
    if (!validColumn(c.x) || c.y < 0 || c.y >= kRows) return nullptr;
    return at(squareOf(c));
}

std::vector<GridCoord> LoopBoardState::GetMoveable(GridCoord from) const {
    const LoopPiece* piece = at(from);
    if (!piece) return {};
    return moveTargets(seats_, *piece, from);
}

bool LoopBoardState::operator==(const LoopBoardState& other) const {
    return seatNames_ == other.seatNames_ && seats_ == other.seats_ && pieces_ == other.pieces_;
}

}  // namespace games::chinese_chess::loop
