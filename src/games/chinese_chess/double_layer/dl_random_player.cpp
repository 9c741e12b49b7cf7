#include "games/chinese_chess/double_layer/dl_random_player.h"

#include <algorithm>

#include "games/chinese_chess/double_layer/dl_move_rules.h"

namespace games::chinese_chess::double_layer {

DLRandomChoice ChooseRandomDLMove(const DLBoardState& state, const std::vector<GridCoord>& points,
                                  const std::string& localSeat, engine::RandomSource& random) {
    auto isLocal = [&](const DLPiece* p) { return p && state.seatName(p->seat) == localSeat; };
    std::vector<GridCoord> candidates;
    for (GridCoord at : points)
        if (state.top(at) && !isLocal(state.top(at))) candidates.push_back(at);
    while (!candidates.empty()) {
        auto pick =
            static_cast<std::ptrdiff_t>(random.range(0, static_cast<int>(candidates.size())));
        GridCoord from = candidates[static_cast<std::size_t>(pick)];
        std::vector<DLTarget> moves = moveTargets(state, from);
        if (moves.empty()) {
            candidates.erase(candidates.begin() + pick);
            continue;
        }
        GridCoord to =
            moves[static_cast<std::size_t>(random.range(0, static_cast<int>(moves.size())))].to;
        const bool eatable = std::any_of(
            moves.begin(), moves.end(), [&](const DLTarget& t) { return t.capture && t.to == to; });
        const DLPiece* taken = state.top(to);
        const bool stacking = state.height(to) < kMaxLayer && (!taken || !eatable);
        const bool capture = isLocal(taken) && eatable;
        if (!capture && !stacking) return {};
        return {DLRandomMove{from, to, capture}, false};
    }
    return {std::nullopt, true};
}

}  // namespace games::chinese_chess::double_layer
