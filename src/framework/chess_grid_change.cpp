/*
 * Remembers a cell's colour before a change; the cell is borrowed, must not be null and must
 * outlive the record.
 */
#include "framework/chess_grid_change.h"

#include "framework/chess_grid_base.h"

namespace framework {

ChessGridChange::ChessGridChange(ChessGridBase* g, GridBWState state)
    : oldState(g->State()), newState(state), target(g) {}

void ChessGridChange::Do() const {
    target->SetState(newState);
}

void ChessGridChange::UnDo() const {
    target->SetState(oldState);
}

}  // namespace framework
