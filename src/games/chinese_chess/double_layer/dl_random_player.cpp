/*
 * Draws one of the computer's pieces and a target for it, then sorts the result into a capture, a
 * stacking move or nothing playable.
 */
#include "games/chinese_chess/double_layer/dl_random_player.h"

#include <algorithm>

#include "framework/piece_draw.h"
#include "games/chinese_chess/double_layer/dl_move_rules.h"

namespace games::chinese_chess::double_layer {

DLRandomChoice ChooseRandomDLMove(const DLBoardState& state, const std::vector<GridCoord>& points,
                                  const std::string& localSeat, engine::RandomSource& random) {
    auto isLocal = [&](const DLPiece* p) { return p && state.seatName(p->seat) == localSeat; };
    std::vector<GridCoord> candidates;
    // Every seat but the local one counts as the computer's; empty points drop out.
    for (GridCoord at : points)
        if (state.top(at) && !isLocal(state.top(at))) candidates.push_back(at);
    auto draw = framework::DrawPieceMove(
        candidates, [&](GridCoord from) { return moveTargets(state, from); }, random);
    if (!draw) return {std::nullopt, true};
    const GridCoord to = draw->chosen().to;
    const bool eatable = std::any_of(draw->moves.begin(), draw->moves.end(),
                                     [&](const DLTarget& t) { return t.capture && t.to == to; });
    const DLPiece* taken = state.top(to);
    // A target with room is a stacking move when it is empty or not listed as a capture, which
    // includes a cannon's single-piece screen of either side.
    const bool stacking = state.height(to) < kMaxLayer && (!taken || !eatable);
    const bool capture = isLocal(taken) && eatable;
    // Taking a piece of a third seat ends here: no move, yet not stuck.
    if (!capture && !stacking) return {};
    return {DLRandomMove{draw->from, to, capture}, false};
}

}  // namespace games::chinese_chess::double_layer
