// A reversible change of one cell's colour: the old colour is taken when the change is made,
// so it can be undone whatever happened to the cell in between.
#pragma once

#include "framework/grid_bw_state.h"

namespace framework {

class ChessGridBase;

class ChessGridChange {
public:
    GridBWState oldState;
    GridBWState newState;
    ChessGridBase* target;

    ChessGridChange(ChessGridBase* g, GridBWState state);
    void Do() const;
    void UnDo() const;
};

}  // namespace framework
