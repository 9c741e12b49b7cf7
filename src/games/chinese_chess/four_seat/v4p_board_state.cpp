/*
 * Holds the pieces of both boards in one flat array, read through at() and changed through put(),
 * clear() and move(). Here only an opening put() sets a soldier's start; move() carries it along
 * unchanged.
 */
#include "games/chinese_chess/four_seat/v4p_board_state.h"

#include <cassert>

namespace games::chinese_chess::four_seat {

V4PBoardState V4PBoardState::fromLayouts(
    const std::array<framework::ChessLayout<ChinesePieceType>, kBoards>& layouts,
    const std::vector<std::string>& seatNames) {
    V4PBoardState state;
    for (int board = 0; board < kBoards; ++board) {
        for (const auto& [coord, entry] : layouts[static_cast<std::size_t>(board)]) {
            // A name that matches no seat leaves kNoSeat; if a name is repeated in `seatNames`,
            // the last match wins.
            V4PPiece piece{entry.kind, kNoSeat, 0, 0};
            for (std::size_t s = 0; s < seatNames.size(); ++s) {
                if (seatNames[s] == entry.seatName) piece.seat = static_cast<std::int8_t>(s);
            }
            state.put({board, coord}, piece, true);
        }
    }
    return state;
}

// An invalid point reads as empty, and the pointer is good only until that point is changed.
const V4PPiece* V4PBoardState::at(V4PPoint p) const {
    if (!validPoint(p)) return nullptr;
    const std::optional<V4PPiece>& point = points_[index(p)];
    return point ? &*point : nullptr;
}

void V4PBoardState::put(V4PPoint p, V4PPiece piece, bool opening) {
    assert(validPoint(p));
    if (opening && piece.kind == ChinesePieceType::卒) {
        piece.startY = static_cast<std::int8_t>(p.at.y);
        piece.startBoardIndex = static_cast<std::int8_t>(p.board);
    }
    points_[index(p)] = piece;
}

void V4PBoardState::clear(V4PPoint p) {
    assert(validPoint(p));
    points_[index(p)].reset();
}

void V4PBoardState::move(V4PPoint from, V4PPoint to) {
    const V4PPiece* piece = at(from);
    assert(piece && validPoint(to));
    // Copied first because clear() destroys the piece that `piece` points to.
    V4PPiece moving = *piece;
    clear(from);
    put(to, moving);
}

std::vector<V4PPoint> V4PBoardState::occupied() const {
    std::vector<V4PPoint> out;
    for (int board = 0; board < kBoards; ++board) {
        for (int x = 0; x < kColumns; ++x) {
            for (int y = 0; y < kRows; ++y) {
                if (at({board, {x, y}})) out.push_back({board, {x, y}});
            }
        }
    }
    return out;
}

}  // namespace games::chinese_chess::four_seat
