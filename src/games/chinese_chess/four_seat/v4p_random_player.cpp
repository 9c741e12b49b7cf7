/*
 * Draws a random move for one seat from a plain position, using the shared move rules and the
 * caller's random source.
 */
#include "games/chinese_chess/four_seat/v4p_random_player.h"

#include "framework/piece_draw.h"
#include "games/chinese_chess/four_seat/v4p_move_rules.h"

namespace games::chinese_chess::four_seat {

V4PRandomChoice ChooseRandomV4PMove(const V4PBoardState& state, const std::vector<V4PPoint>& points,
                                    int seat, engine::RandomSource& random) {
    // The candidates keep the order of `points`; with another order the same random numbers could
    // choose another piece.
    std::vector<V4PPoint> candidates;
    for (V4PPoint p : points)
        if (const V4PPiece* piece = state.at(p); piece && piece->seat == seat)
            candidates.push_back(p);
    auto draw = framework::DrawPieceMove(
        candidates, [&](V4PPoint from) { return moveTargets(state, from); }, random);
    if (!draw) return {std::nullopt, true};
    const V4PPiece* taken = state.at(draw->chosen());
    if (taken && taken->seat == seat) return {};
    return {V4PRandomMove{draw->from, draw->chosen(), taken != nullptr}, false};
}

}  // namespace games::chinese_chess::four_seat
