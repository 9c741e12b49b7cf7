/*
 * Finds where a piece may go when the two boards meet at their centre lines. GetOffsetGrids turns
 * one step into cells, which can be several once the step passes the centre; Walk builds each
 * kind's moves from it and collects them in `out`. GetMoveable picks the walk by kind, IsReachable
 * searches its list, and CheckWangDanger asks IsReachable for enemy pieces against each king.
 * Nothing here changes the boards.
 */
#include "games/international_chess/four_seat/crossed_move_rules.h"

#include <algorithm>

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess::four_seat {
namespace {

using enum InternationalChessPieceType;
using rules_detail::Step;

// Doubling and subtracting 7 makes rows 0 to 3 negative and rows 4 to 7 positive, never zero, so
// the product is negative just when the rows lie on different sides. Rows 3 and 4 give -1 times 1;
// rows 1 and 3 give -5 times -1.
bool crosses(int fromRow, int toRow) {
    return (fromRow * 2 - 7) * (toRow * 2 - 7) < 0;
}

// Holds references to the boards and the piece, so it must not outlive the call that builds it.
struct Walk {
    const CrossedBoards& boards;
    const ChessPiece& piece;
    BoardCell from;
    std::vector<BoardCell> out;

    bool empty(BoardCell c) const { return boards.at(c) == nullptr; }
    bool foreign(BoardCell c) const {
        const ChessPiece* p = boards.at(c);
        return p && p->seat != piece.seat;
    }
    void stepTo(BoardCell c) {
        if (empty(c) || foreign(c)) out.push_back(c);
    }
    // Cells of a pawn's side captures from `ahead`, on that cell's board.
    void sideCaptures(BoardCell ahead) {
        for (int dx : {-1, 1}) {
            BoardCell side{ahead.board, {ahead.at.x + dx, ahead.at.y}};
            // Columns off the board need no test: `at` gives null there, which is not foreign.
            if (foreign(side)) out.push_back(side);
        }
    }

    void jumps(const Step* steps, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            for (BoardCell c : GetOffsetGrids(from, {steps[i].dx, steps[i].dy})) stepTo(c);
        }
    }

    // Follows one ray with a stack, because it can fork at the centre. Each branch ends at an edge
    // or at the first occupied cell, which is added only if it holds another seat's piece.
    void slide(Step d) {
        int ownDir = cellForwardDir(from.at.y);
        std::vector<BoardCell> stack{from};
        while (!stack.empty()) {
            BoardCell c = stack.back();
            stack.pop_back();
            // On the other board's half with the same row numbers as the starting half, going
            // outwards means the opposite row step. A ray going up from board 0 row 2 reaches row
            // 3, then forks to board 0 row 4, board 1 row 4 and board 1 row 3; the last goes on to
            // rows 2, 1 and 0. Every branch then leads away from the centre, so the walk cannot
            // circle.
            int rowStep = c.board != from.board && cellForwardDir(c.at.y) == ownDir ? -d.dy : d.dy;
            for (BoardCell next : GetOffsetGrids(c, {d.dx, rowStep})) {
                if (empty(next)) {
                    out.push_back(next);
                    stack.push_back(next);
                } else if (foreign(next)) {
                    out.push_back(next);
                }
            }
        }
    }

    void king() {
        jumps(rules_detail::kAllRays, std::size(rules_detail::kAllRays));
        // Castling is offered as a move onto the cell of an own unmoved piece at either end of the
        // row. It is added directly because `stepTo` refuses cells held by the same seat.
        if (piece.stepCount != 0) return;
        for (int x : {0, kSide - 1}) {
            BoardCell end{from.board, {x, from.at.y}};
            const ChessPiece* p = boards.at(end);
            if (p && p->seat == piece.seat && p->stepCount == 0) out.push_back(end);
        }
    }

    void pawn() {
        int f = piece.forwardDir;
        // The first move stays on the pawn's own board. The double step needs the nearer cell
        // empty too, while side captures do not depend on it.
        if (piece.stepCount == 0) {
            BoardCell a{from.board, {from.at.x, from.at.y + f}};
            BoardCell b{from.board, {from.at.x, from.at.y + 2 * f}};
            if (!validCell(a)) return;
            if (empty(a)) {
                out.push_back(a);
                if (validCell(b) && empty(b)) out.push_back(b);
            }
            sideCaptures(a);
            return;
        }
        // `forwardDir` never changes here, so the step is reversed where the row numbers run the
        // other way. A pawn from board 0 with direction 1 steps down from board 1 row 3 but up
        // from board 1 row 4.
        bool crossedOver = from.board != piece.startParentBoard && cellForwardDir(from.at.y) == f;
        int d = crossedOver ? -f : f;
        // Near the centre one step can lead to three cells, each with its own side captures.
        for (BoardCell g : GetOffsetGrids(from, {0, d})) {
            if (empty(g)) out.push_back(g);
            sideCaptures(g);
        }
    }
};

}  // namespace

// Gives up to three cells: the plain target on the same board and, when the step passes the
// centre, the target and its mirrored row on the other board. From board 0 row 3 one step up gives
// board 0 row 4, board 1 row 4 and board 1 row 3.
std::vector<BoardCell> GetOffsetGrids(BoardCell source, CellCoord offset) {
    std::vector<BoardCell> cells;
    CellCoord t = source.at + offset;
    if (onSquare(t)) cells.push_back({source.board, t});
    if (crosses(source.at.y, t.y)) {
        int other = 1 - source.board;
        for (CellCoord c : {t, CellCoord{t.x, kSide - 1 - t.y}}) {
            if (onSquare(c)) cells.push_back({other, c});
        }
    }
    return cells;
}

// An empty or invalid `from` gives an empty list. The list does not consider whether a move
// exposes the seat's own king.
std::vector<BoardCell> GetMoveable(const CrossedBoards& boards, BoardCell from) {
    const ChessPiece* piece = boards.at(from);
    if (!piece) return {};
    Walk walk{boards, *piece, from, {}};
    switch (piece->kind) {
        case 马:
            walk.jumps(rules_detail::kKnightSteps, std::size(rules_detail::kKnightSteps));
            break;
        case 王:
            walk.king();
            break;
        case 车:
            for (Step d : rules_detail::kRookRays) walk.slide(d);
            break;
        case 象:
            for (Step d : rules_detail::kBishopRays) walk.slide(d);
            break;
        case 后:
            for (Step d : rules_detail::kAllRays) walk.slide(d);
            break;
        case 兵:
            walk.pawn();
            break;
    }
    // A member of a local is not moved on return by itself; without std::move the list would be
    // copied.
    return std::move(walk.out);
}

bool IsReachable(const CrossedBoards& boards, BoardCell from, BoardCell target) {
    std::vector<BoardCell> list = GetMoveable(boards, from);
    return std::find(list.begin(), list.end(), target) != list.end();
}

// Reports each threatened seat once, with the first attacker found in board and cell order.
std::vector<KingThreat> CheckWangDanger(const CrossedBoards& boards) {
    std::vector<KingThreat> threats;
    auto allCells = [] {
        std::vector<BoardCell> cells;
        for (int b = 0; b < kBoards; ++b) {
            for (int s = 0; s < kStandardBoard.squares(); ++s)
                cells.push_back({b, CrossedBoards::coordOf(s)});
        }
        return cells;
    }();
    for (BoardCell kingCell : allCells) {
        const ChessPiece* king = boards.at(kingCell);
        if (!king || !king->isKing()) continue;
        for (BoardCell other : allCells) {
            const ChessPiece* attacker = boards.at(other);
            if (!attacker || attacker->seat == king->seat) continue;
            // Testing this first spares building a move list for a seat already reported.
            bool named = std::any_of(threats.begin(), threats.end(), [&](const KingThreat& t) {
                return t.threatened == king->seat;
            });
            if (!named && IsReachable(boards, other, kingCell))
                threats.push_back({attacker->seat, king->seat});
        }
    }
    return threats;
}

}  // namespace games::international_chess::four_seat
