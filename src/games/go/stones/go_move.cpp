/*
 * Applies the move rule directly to the cells: the stone is placed, captures are removed, and only
 * then is the outcome judged. A refused move is taken back through the recorded changes, so
 * callers see either a finished move or the old board.
 */
#include "games/go/stones/go_move.h"

#include <cassert>

#include "framework/chess_grid_base.h"
#include "games/go/stones/go12_result_manager.h"

namespace games::go {

using framework::ChessGridBase;
using framework::ChessGridChange;
using framework::GridBWState;

namespace {

void undo(const std::vector<ChessGridChange>& changes) {
    for (const ChessGridChange& c : changes) c.UnDo();
}

// Two changes mean one stone placed and one captured. It is a retake when the last move also
// captured just one stone and the stone now taken is the one that move placed.
bool isKoRetake(const GoBoardView& board, const std::vector<ChessGridChange>& changes,
                const KoMemory& ko) {
    return ko && changes.size() == 2 && ko->otherChanges.size() == 1 && ko->current.target &&
           board.samePoint(*changes[1].target, *ko->current.target);
}

}  // namespace

GridBWState Opponent(GridBWState colour) {
    return colour == GridBWState::Black ? GridBWState::White : GridBWState::Black;
}

std::vector<ChessGridChange> TryGoMove(const GoBoardView& board, ChessGridBase& g,
                                       GridBWState colour, const KoMemory& ko) {
    assert(g.State() == GridBWState::Null && colour != GridBWState::Null);
    std::vector<ChessGridChange> changes{ChessGridChange(&g, colour)};
    changes.front().Do();
    // Every capture is found on the board with the new stone placed and nothing removed yet.
    std::vector<ChessGridBase*> captured;
    const GridBWState other = Opponent(colour);
    for (ChessGridBase* p : board.points) {
        // Each stone is tested on its own, so all stones of a breathless string are collected one
        // by one.
        if (p->State() == other && Go12_ResultManager::GetQi(board.neighbors, p) == 0)
            captured.push_back(p);
    }
    for (ChessGridBase* p : captured) {
        changes.emplace_back(p, GridBWState::Null);
        changes.back().Do();
    }
    // Suicide is tested after the captures because a removed string may have given the new stone
    // its liberty.
    if (isKoRetake(board, changes, ko) || Go12_ResultManager::GetQi(board.neighbors, &g) == 0) {
        undo(changes);
        return {};
    }
    return changes;
}

framework::StepInfo MakeKoMemory(ChessGridBase* placed,
                                 const std::vector<ChessGridBase*>& captured) {
    // The state is read now, so the stone must already be on the board.
    framework::StepInfo info{ChessGridChange(placed, placed->State())};
    for (ChessGridBase* c : captured) info.otherChanges.emplace_back(c, GridBWState::Null);
    return info;
}

}  // namespace games::go
