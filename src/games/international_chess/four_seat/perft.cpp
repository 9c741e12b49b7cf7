/*
 * Walks the move tree depth first on one pair of boards, changing them in place. Before each entry
 * the two cells it touches are saved, then the entry is played, the turn counter advances, the
 * subtree is counted and the cells are put back. The saving must come before the play, since
 * afterwards the captured piece is gone.
 */
#include "games/international_chess/four_seat/perft.h"

#include <array>

#include "games/international_chess/four_seat/crossed_move_rules.h"

namespace games::international_chess::four_seat {
namespace {

// The two cells a move changes as they were, with the turn counter, so the move is taken back
// without copying the boards.
class TouchedCells {
public:
    TouchedCells(const CrossedBoards& boards, BoardCell from, BoardCell to)
        : loop_(boards.board(0).currentLoop()) {
        keep(boards, from, 0);
        keep(boards, to, 1);
    }

    void restore(CrossedBoards& boards) const {
        for (const Kept& k : kept_) {
            if (k.occupied)
                boards.board(k.cell.board).put(CrossedBoards::square(k.cell.at), k.piece);
            else
                boards.clear(k.cell);
        }
        // The counter saved from board 0 is written to both boards, so this relies on the two
        // counters being equal.
        for (int b = 0; b < kBoards; ++b) boards.board(b).setCurrentLoop(loop_);
    }

private:
    struct Kept {
        BoardCell cell;
        bool occupied = false;
        ChessPiece piece;
    };

    void keep(const CrossedBoards& boards, BoardCell cell, int slot) {
        const ChessPiece* piece = boards.at(cell);
        // Pieces are kept by value, because a pointer into the boards would show the cell's new
        // content after the move.
        kept_[static_cast<std::size_t>(slot)] = {cell, piece != nullptr,
                                                 piece ? *piece : ChessPiece{}};
    }

    std::array<Kept, 2> kept_{};
    int loop_ = 0;
};

// Plays one entry of a list as the game does; false when it is no move.
bool playEntry(CrossedBoards& boards, BoardCell from, BoardCell to) {
    // Needs a piece on `from`, which perft ensures by walking piecesOf. Both pointers are read
    // before the boards change.
    const ChessPiece* mover = boards.at(from);
    const ChessPiece* held = boards.at(to);
    if (held && held->seat == mover->seat) {
        if (!mover->isKing() || held->kind != InternationalChessPieceType::车 ||
            from.board != to.board)
            return false;
        boards.swap(from.board, from.at, to.at);
        return true;
    }
    boards.move(from, to);
    if (boards.CanChange(to)) boards.promote(to, InternationalChessPieceType::后);
    return true;
}

}  // namespace

std::uint64_t perft(CrossedBoards& boards, int mover, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    for (BoardCell from : boards.piecesOf(mover)) {
        for (BoardCell to : GetMoveable(boards, from)) {
            TouchedCells touched(boards, from, to);
            // A refused entry has changed nothing, so skipping the restore is correct.
            if (!playEntry(boards, from, to)) continue;
            boards.nextTurn();
            // At depth 1 the played entry is itself a leaf and counts 1 without another call. Seat
            // 3 is followed by seat 0.
            leaves += depth == 1 ? 1 : perft(boards, (mover + 1) % kSeats, depth - 1);
            touched.restore(boards);
        }
    }
    return leaves;
}

}  // namespace games::international_chess::four_seat
