// The four-seat Chinese chess random computer player over a plain position, so that it can run
// on a worker: it draws one of the seat's pieces in board order, then a target of its move list,
// exactly as the scene player always drew.
#pragma once

#include <optional>
#include <vector>

#include "games/chinese_chess/four_seat/v4p_board_state.h"
#include "platform/core/random.h"

namespace games::chinese_chess::four_seat {

struct V4PRandomMove {
    V4PPoint from, to;
    bool capture = false;
};

// What the player drew: a move; nothing, when the drawn target holds a piece of the seat itself;
// or, `stuck`, no piece of the seat with a move at all.
struct V4PRandomChoice {
    std::optional<V4PRandomMove> move;
    bool stuck = false;
};

// `points` are the boards' points in board order.
V4PRandomChoice ChooseRandomV4PMove(const V4PBoardState& state, const std::vector<V4PPoint>& points,
                                    int seat, engine::RandomSource& random);

}  // namespace games::chinese_chess::four_seat
