#include "games/chinese_chess/four_seat/v4p_random_player.h"

#include "games/chinese_chess/four_seat/v4p_move_rules.h"

namespace games::chinese_chess::four_seat {

V4PRandomChoice ChooseRandomV4PMove(const V4PBoardState& state, const std::vector<V4PPoint>& points,
                                    int seat, engine::RandomSource& random) {
    std::vector<V4PPoint> candidates;
    for (V4PPoint p : points)
        if (const V4PPiece* piece = state.at(p); piece && piece->seat == seat)
            candidates.push_back(p);
    while (!candidates.empty()) {
        auto pick =
            static_cast<std::ptrdiff_t>(random.range(0, static_cast<int>(candidates.size())));
        V4PPoint from = candidates[static_cast<std::size_t>(pick)];
        std::vector<V4PPoint> moves = moveTargets(state, from);
        if (moves.empty()) {
            candidates.erase(candidates.begin() + pick);
            continue;
        }
        V4PPoint to =
            moves[static_cast<std::size_t>(random.range(0, static_cast<int>(moves.size())))];
        const V4PPiece* taken = state.at(to);
        if (taken && taken->seat == seat) return {};
        return {V4PRandomMove{from, to, taken != nullptr}, false};
    }
    return {std::nullopt, true};
}

}  // namespace games::chinese_chess::four_seat
