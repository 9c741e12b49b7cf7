/*
 * Keeps a position as one stack per point and changes it through push and pop, from which play and
 * undo are built. Pieces refer to seats by index into a name list that is only appended to, so an
 * index stays valid as more seats register. Moves are not checked against the rules of the game;
 * callers must pass points on the board and stacks of a fitting height, which are at most
 * asserted.
 */
#include "games/chinese_chess/double_layer/dl_board_state.h"

#include <cassert>

namespace games::chinese_chess::double_layer {

// Only the first count slots are compared; slots above them do not matter.
bool DLStack::operator==(const DLStack& other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; ++i) {
        if (!(pieces[static_cast<std::size_t>(i)] == other.pieces[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

DLBoardState DLBoardState::fromLayout(const framework::ChessLayout<ChinesePieceType>& layout) {
    DLBoardState state;
    for (const auto& [at, entry] : layout) {
        // The entry's row becomes the start row of both pieces, whatever their kind; seats are
        // numbered in the order the layout yields them.
        DLPiece piece{entry.kind, state.seatIndex(entry.seatName), static_cast<std::int8_t>(at.y)};
        for (int layer = 0; layer < kMaxLayer; ++layer) state.push(at, piece);
    }
    return state;
}

std::int8_t DLBoardState::seatIndex(std::string_view seatName) {
    if (auto found = findSeat(seatName)) return *found;
    // The new index is the old size, at most 126, so it fits std::int8_t and cannot turn negative.
    assert(seatNames_.size() < 127);
    seatNames_.emplace_back(seatName);
    return static_cast<std::int8_t>(seatNames_.size() - 1);
}

std::optional<std::int8_t> DLBoardState::findSeat(std::string_view seatName) const {
    for (std::size_t i = 0; i < seatNames_.size(); ++i) {
        if (seatNames_[i] == seatName) return static_cast<std::int8_t>(i);
    }
    return std::nullopt;
}

void DLBoardState::push(GridCoord at, const DLPiece& piece) {
    assert(onBoard(at) && piece.seat >= 0);
    DLStack& s = stacks_[index(at)];
    assert(s.count < kMaxLayer);
    s.pieces[static_cast<std::size_t>(s.count++)] = piece;
}

DLPiece DLBoardState::pop(GridCoord at) {
    DLStack& s = stacks_[index(at)];
    assert(s.count > 0);
    DLPiece piece = s.pieces[static_cast<std::size_t>(--s.count)];
    // Resets the vacated slot, so an emptied stack holds only default pieces.
    s.pieces[static_cast<std::size_t>(s.count)] = DLPiece{};
    return piece;
}

std::optional<DLPiece> DLBoardState::play(GridCoord from, GridCoord to, bool capture) {
    std::optional<DLPiece> captured;
    // Capturing first makes room: a target holding two pieces drops to one before the mover is
    // stacked on it.
    if (capture) captured = pop(to);
    push(to, pop(from));
    return captured;
}

// Runs play backwards and needs the value play returned. If c took n from the stack R n, leaving R
// c, c goes back first, then n returns on top of R.
void DLBoardState::undo(GridCoord from, GridCoord to, const std::optional<DLPiece>& captured) {
    push(from, pop(to));
    if (captured) push(to, *captured);
}

// Scans every stack on each call; no running totals are kept.
int DLBoardState::count(std::int8_t seat, ChinesePieceType kind) const {
    int n = 0;
    for (const DLStack& s : stacks_) {
        for (int i = 0; i < s.count; ++i) {
            const DLPiece& p = s.pieces[static_cast<std::size_t>(i)];
            n += p.seat == seat && p.kind == kind ? 1 : 0;
        }
    }
    return n;
}

}  // namespace games::chinese_chess::double_layer
