// A position of the looped board as plain data: for each point of the ring, nothing or a piece of
// a named seat. The scene copies its logical board into one to ask the rules and the search, and
// the tests and benchmarks build one from a picture.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/chess_init_config.h"
#include "games/chinese_chess/loop/loop_move_rules.h"
#include "games/chinese_chess/loop/loop_piece.h"
#include "games/chinese_chess/loop/loop_ring.h"

namespace games::chinese_chess::loop {

class LoopBoardState {
public:
    LoopBoardState() { seats_.fill(kNoSeat); }

    // The opening of a layout: every piece placed and given its start hook.
    static LoopBoardState fromLayout(const framework::ChessLayout<ChinesePieceType>& layout);

    // The index of a seat name, registering it when it is new.
    std::int8_t seatIndex(std::string_view seatName);
    std::optional<std::int8_t> findSeat(std::string_view seatName) const;
    const std::string& seatName(std::int8_t seat) const { return seatNames_[seat]; }
    int seatCount() const { return static_cast<int>(seatNames_.size()); }

    // A new piece of a seat on a point, replacing what stood there; `opening` runs its start hook.
    LoopPiece& put(GridCoord at, std::string_view seatName, ChinesePieceType kind, bool opening);
    void put(GridCoord at, const LoopPiece& piece);
    void clear(GridCoord at);
    // Moves the piece from one point to another, the target's piece (if any) being captured.
    void move(GridCoord from, GridCoord to);

    const LoopPiece* at(GridCoord c) const;
    const LoopPiece* at(int square) const {
        return seats_[square] == kNoSeat ? nullptr : &pieces_[square];
    }
    const SeatGrid& seats() const { return seats_; }

    // The piece's move list on the ring, as unwrapped coordinates; empty for an empty point.
    std::vector<GridCoord> GetMoveable(GridCoord from) const;

    // Same seat names and the same piece of the same seat on every point.
    bool operator==(const LoopBoardState& other) const;

private:
    std::vector<std::string> seatNames_;
    SeatGrid seats_{};
    std::array<LoopPiece, kSquares> pieces_{};
};

}  // namespace games::chinese_chess::loop
