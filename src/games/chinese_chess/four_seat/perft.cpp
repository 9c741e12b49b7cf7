/*
 * Counts leaves by playing each listed target on the one shared state, recursing for the next seat
 * and taking the move back before the next target is tried.
 */
#include "games/chinese_chess/four_seat/perft.h"

#include <optional>

#include "games/chinese_chess/four_seat/v4p_move_rules.h"

namespace games::chinese_chess::four_seat {

std::uint64_t perft(V4PBoardState& state, int mover, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    for (V4PPoint from : state.occupied()) {
        const V4PPiece* piece = state.at(from);
        if (piece->seat != mover) continue;
        // Copied before move() empties the source point that `piece` refers to; put() then
        // restores it with its start fields intact.
        V4PPiece moving = *piece;
        for (V4PPoint to : moveTargets(state, from)) {
            const V4PPiece* held = state.at(to);
            std::optional<V4PPiece> captured;
            if (held) captured = *held;
            state.move(from, to);
            leaves += depth == 1 ? 1 : perft(state, (mover + 1) % kSeats, depth - 1);
            state.put(from, moving);
            if (captured)
                state.put(to, *captured);
            else
                state.clear(to);
        }
    }
    return leaves;
}

}  // namespace games::chinese_chess::four_seat
