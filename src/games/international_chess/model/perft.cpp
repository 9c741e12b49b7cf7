#include "games/international_chess/model/perft.h"

#include <array>

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess {

bool playListedMove(InternationalChessPosition& pos, int from, int to) {
    const ChessPiece* mover = pos.at(from);
    const ChessPiece* held = pos.at(to);
    if (!mover || from == to) return false;
    const BoardShape& shape = pos.shape();
    if (held && held->seat == mover->seat) {
        if (!mover->isKing()) return false;
        pos.swap(from, to);
        return true;
    }
    if (mover->isPawn() && !held) {
        int behind = shape.resolve(shape.columnOf(to), shape.rowOf(to) - mover->forwardDir);
        const ChessPiece* passed = behind >= 0 ? pos.at(behind) : nullptr;
        if (passed && passed->seat != mover->seat && canBePassant(*passed, pos.currentLoop()))
            pos.clear(behind);
    }
    pos.move(from, to);
    if (pos.CanChange(to)) pos.promote(to, InternationalChessPieceType::后);
    return true;
}

namespace {

struct Tree {
    InternationalChessPosition& pos;
    std::vector<std::int8_t> seats;

    std::uint64_t count(int depth, std::size_t turn) {
        std::int8_t mover = seats[turn % seats.size()];
        std::uint64_t leaves = 0;
        for (int square = 0; square < pos.shape().squares(); ++square) {
            if (pos.seatAt(square) != mover) continue;
            std::array<std::int16_t, kMaxTargetsPerPiece> targets;
            int n = 0;
            forEachTarget(pos, square, true, [&](int target, int, int) {
                targets[n++] = static_cast<std::int16_t>(target);
            });
            for (int i = 0; i < n; ++i) {
                InternationalChessPosition::Cells saved = pos.cells();
                if (!playListedMove(pos, square, targets[i])) continue;
                pos.nextTurn();
                leaves += depth == 1 ? 1 : count(depth - 1, turn + 1);
                pos.restore(saved);
            }
        }
        return leaves;
    }
};

}  // namespace

std::uint64_t perft(InternationalChessPosition& pos, const std::vector<std::string_view>& turnOrder,
                    int depth) {
    if (depth <= 0) return 1;
    Tree tree{pos, {}};
    for (std::string_view seat : turnOrder) tree.seats.push_back(pos.seatIndex(seat));
    return tree.count(depth, 0);
}

}  // namespace games::international_chess
