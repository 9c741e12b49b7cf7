/*
 * Counts move tree leaves by playing each entry on one shared position and taking it back. perft
 * turns seat names into indices and hands them to Tree, which recurses one level per move: it
 * lists the targets of the seat to move, saves the cells a move can touch, plays it, advances the
 * turn counter, counts below and restores. Saving and playing must agree on which cells change, or
 * the position drifts during the walk.
 */
#include "games/international_chess/model/perft.h"

#include <array>

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess {

bool playListedMove(InternationalChessPosition& pos, int from, int to) {
    const ChessPiece* mover = pos.at(from);
    const ChessPiece* held = pos.at(to);
    if (!mover || from == to) return false;
    const BoardShape& shape = pos.shape();
    // A target held by the mover's own seat counts only for a king, which trades places with the
    // piece there; any other piece is refused before the board changes.
    if (held && held->seat == mover->seat) {
        if (!mover->isKing()) return false;
        pos.swap(from, to);
        return true;
    }
    if (mover->isPawn() && !held) {
        // One step back from the target in the pawn's direction: with forwardDir 1 and a target on
        // row 5, row 4. After a plain single step this is the pawn's own start cell, and the seat
        // test below keeps it from being cleared.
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

// The cells a listed move can change (its two cells and, for a pawn, the cell behind its target)
// as they were, with the turn counter, so the move is taken back without copying the board.
class TouchedCells {
public:
    TouchedCells(const InternationalChessPosition& pos, int from, int to)
        : loop_(pos.currentLoop()) {
        keep(pos, from);
        keep(pos, to);
        const ChessPiece* mover = pos.at(from);
        if (!mover || !mover->isPawn()) return;
        const BoardShape& shape = pos.shape();
        int behind = shape.resolve(shape.columnOf(to), shape.rowOf(to) - mover->forwardDir);
        // A single step has its start cell behind the target, and that cell is already kept.
        if (behind >= 0 && behind != from) keep(pos, behind);
    }

    void restore(InternationalChessPosition& pos) const {
        for (int i = count_ - 1; i >= 0; --i) {
            const Kept& k = kept_[static_cast<std::size_t>(i)];
            if (k.occupied)
                pos.put(k.square, k.piece);
            else
                pos.clear(k.square);
        }
        pos.setCurrentLoop(loop_);
    }

private:
    struct Kept {
        int square = 0;
        bool occupied = false;
        ChessPiece piece;
    };

    void keep(const InternationalChessPosition& pos, int square) {
        const ChessPiece* piece = pos.at(square);
        kept_[static_cast<std::size_t>(count_++)] = {square, piece != nullptr,
                                                     piece ? *piece : ChessPiece{}};
    }

    std::array<Kept, 3> kept_{};
    int count_ = 0;
    int loop_ = 0;
};

struct Tree {
    InternationalChessPosition& pos;
    std::vector<std::int8_t> seats;

    std::uint64_t count(int depth, std::size_t turn) {
        std::int8_t mover = seats[turn % seats.size()];
        std::uint64_t leaves = 0;
        for (int square = 0; square < pos.shape().squares(); ++square) {
            if (pos.seatAt(square) != mover) continue;
            // The targets are copied out before any is played, because playing changes the
            // position that forEachTarget reads.
            std::array<std::int16_t, kMaxTargetsPerPiece> targets;
            int n = 0;
            forEachTarget(pos, square, true, [&](int target, int, int) {
                targets[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(target);
            });
            for (int i = 0; i < n; ++i) {
                int to = targets[static_cast<std::size_t>(i)];
                TouchedCells touched(pos, square, to);
                // A refused entry has changed nothing, so skipping the restore is correct and no
                // leaf is added.
                if (!playListedMove(pos, square, to)) continue;
                pos.nextTurn();
                leaves += depth == 1 ? 1 : count(depth - 1, turn + 1);
                touched.restore(pos);
            }
        }
        return leaves;
    }
};

}  // namespace

std::uint64_t perft(InternationalChessPosition& pos, const std::vector<std::string_view>& turnOrder,
                    int depth) {
    // Depth 0 is the position itself, one leaf; count relies on a depth of at least 1 to stop its
    // recursion.
    if (depth <= 0) return 1;
    Tree tree{pos, {}};
    for (std::string_view seat : turnOrder) tree.seats.push_back(pos.seatIndex(seat));
    return tree.count(depth, 0);
}

}  // namespace games::international_chess
