/*
 * Counts the move sequences of a given length by playing and undoing each one on a single shared
 * position.
 */
#include "games/chinese_chess/double_layer/perft.h"

#include "games/chinese_chess/double_layer/dl_move_rules.h"

namespace games::chinese_chess::double_layer {

std::uint64_t perft(DLBoardState& state, std::int8_t mover, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    // Seats take turns in index order; the check avoids a remainder by zero when there are none.
    auto next =
        static_cast<std::int8_t>(state.seatCount() > 0 ? (mover + 1) % state.seatCount() : 0);
    for (int x = 0; x < ChineseChessboardGeometry::Size.x; ++x) {
        for (int y = 0; y < ChineseChessboardGeometry::Size.y; ++y) {
            GridCoord from{x, y};
            const DLPiece* top = state.top(from);
            if (!top || top->seat != mover) continue;
            DLTargetList list;
            listTargets(state, from, list);
            for (const DLTarget& t : list) {
                DLMoveKind kind = classifyMove(state, from, list, t.to);
                if (kind == DLMoveKind::None) continue;
                // The undo needs the captured piece back, and must run before the next target,
                // because the list was made for the position as it stood.
                auto captured = state.play(from, t.to, kind == DLMoveKind::Capture);
                leaves += depth == 1 ? 1 : perft(state, next, depth - 1);
                state.undo(from, t.to, captured);
            }
        }
    }
    return leaves;
}

}  // namespace games::chinese_chess::double_layer
