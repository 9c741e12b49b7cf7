// The draw the random computer players of the chess modes share: a piece uniformly among the
// candidates, drawn again without it while it has no move, then one of its moves uniformly.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/core/random.h"

namespace framework {

template <typename Point, typename Move>
struct PieceDraw {
    Point from;
    std::vector<Move> moves;  // the drawn piece's whole list
    std::size_t pick = 0;
    const Move& chosen() const { return moves[pick]; }
};

// None when no candidate has a move. `listMoves(point)` gives a piece's move list.
template <typename Point, typename ListMoves>
auto DrawPieceMove(std::vector<Point> candidates, ListMoves listMoves, engine::RandomSource& random)
    -> std::optional<
        PieceDraw<Point, typename std::invoke_result_t<ListMoves, Point>::value_type>> {
    while (!candidates.empty()) {
        auto pick =
            static_cast<std::ptrdiff_t>(random.range(0, static_cast<int>(candidates.size())));
        Point from = candidates[static_cast<std::size_t>(pick)];
        auto moves = listMoves(from);
        if (moves.empty()) {
            candidates.erase(candidates.begin() + pick);
            continue;
        }
        auto to = static_cast<std::size_t>(random.range(0, static_cast<int>(moves.size())));
        return PieceDraw<Point, typename decltype(moves)::value_type>{from, std::move(moves), to};
    }
    return std::nullopt;
}

}  // namespace framework
