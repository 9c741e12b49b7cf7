/*
 * Counts leaves by depth-first search on a single board, making each move and taking it back.
 * count lists the moves of the seat whose turn it is, and countAfter plays one of them and calls
 * count again one level down. Each level must restore the board before returning, since its caller
 * goes on scanning the same state.
 */
#include "games/chinese_chess/loop/perft.h"

#include <array>

namespace games::chinese_chess::loop {
namespace {

struct Tree {
    LoopBoardState& state;
    std::vector<std::int8_t> seats;

    std::uint64_t count(int depth, std::size_t turn) {
        std::int8_t mover = seats[turn % seats.size()];
        std::uint64_t leaves = 0;
        for (int square = 0; square < kSquares; ++square) {
            const LoopPiece* piece = state.at(square);
            if (!piece || piece->seat != mover) continue;
            GridCoord from = coordOf(square);
            // At the last level the length of each list is the number of leaves, so no move is
            // played.
            if (depth == 1) {
                leaves +=
                    static_cast<std::uint64_t>(moveCount(state.seats(), *piece, from.x, from.y));
                continue;
            }
            // The targets are stored before any move is played, because the moves change the seat
            // grid that the rules read.
            std::array<int, kMaxTargetsPerPiece> targets;
            int n = 0;
            forEachTarget(state.seats(), *piece, from.x, from.y,
                          [&](int target, int, int) { targets[n++] = target; });
            for (int i = 0; i < n; ++i)
                leaves += countAfter(from, coordOf(targets[i]), depth, turn);
        }
        return leaves;
    }

    std::uint64_t countAfter(GridCoord from, GridCoord to, int depth, std::size_t turn) {
        const LoopPiece* taken = state.at(to);
        // Copied before the move, which puts the mover on this point.
        LoopPiece captured = taken ? *taken : LoopPiece{};
        bool capture = taken != nullptr;
        state.move(from, to);
        std::uint64_t leaves = count(depth - 1, turn + 1);
        state.move(to, from);
        // The captured piece returns only after the mover has left the point.
        if (capture) state.put(to, captured);
        return leaves;
    }
};

}  // namespace

std::uint64_t perft(LoopBoardState& state, const std::vector<std::string_view>& turnOrder,
                    int depth) {
    // At depth 0 the position itself is the one leaf; count relies on starting at 1 or more to
    // reach its last level.
    if (depth <= 0) return 1;
    Tree tree{state, {}};
    for (std::string_view seat : turnOrder) tree.seats.push_back(state.seatIndex(seat));
    return tree.count(depth, 0);
}

}  // namespace games::chinese_chess::loop
