// The double-layer mode's random computer player over a plain position, so that it can run on a
// worker: it draws a piece among the other seats' top pieces in board order, then a target of its
// move list, exactly as the scene player always drew.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "games/chinese_chess/double_layer/dl_board_state.h"
#include "platform/core/random.h"

namespace games::chinese_chess::double_layer {

struct DLRandomMove {
    GridCoord from, to;
    bool capture = false;
};

// What the player drew: a move; nothing, when the drawn target was neither a capture of the
// local seat's piece nor a stacking move; or, `stuck`, no piece with a move at all.
struct DLRandomChoice {
    std::optional<DLRandomMove> move;
    bool stuck = false;
};

// `points` are the board's points in board order; `localSeat` names the seat the computer plays
// against.
DLRandomChoice ChooseRandomDLMove(const DLBoardState& state, const std::vector<GridCoord>& points,
                                  const std::string& localSeat, engine::RandomSource& random);

}  // namespace games::chinese_chess::double_layer
