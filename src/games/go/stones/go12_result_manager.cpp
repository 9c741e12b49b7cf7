/*
 * Counts a string's liberties by a flood fill that sees the board only through the neighbour
 * function, so it works for flat and for wrapped boards alike.
 */
#include "games/go/stones/go12_result_manager.h"

#include <vector>

#include "framework/chess_grid_base.h"

namespace games::go {

int Go12_ResultManager::GetQi(const GetNeighbors& getNeighbors, framework::ChessGridBase* startGrid,
                              GridSet& excluded, GridSet& emptyGrid) {
    const framework::GridBWState colour = startGrid->State();
    // An explicit stack: a string can be as large as the board.
    std::vector<framework::ChessGridBase*> pending{startGrid};
    while (!pending.empty()) {
        framework::ChessGridBase* cell = pending.back();
        pending.pop_back();
        // Several neighbours may push the same cell before it is popped; the failed insert drops
        // the later copies.
        if (!excluded.insert(cell).second) continue;
        for (framework::ChessGridBase* n : getNeighbors(cell)) {
            if (n->State() == framework::GridBWState::Null)
                emptyGrid.insert(n);
            else if (n->State() == colour && !excluded.count(n))
                pending.push_back(n);
        }
    }
    // A set holds the empty points, so one that touches two stones of the string counts once.
    return static_cast<int>(emptyGrid.size());
}

int Go12_ResultManager::GetQi(const GetNeighbors& getNeighbors,
                              framework::ChessGridBase* startGrid) {
    GridSet excluded, emptyGrid;
    return GetQi(getNeighbors, startGrid, excluded, emptyGrid);
}

}  // namespace games::go
