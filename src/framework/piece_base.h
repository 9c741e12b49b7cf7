// A piece on a board: its colour, its seat and the cell it stands on, with the lifecycle hooks
// the games call when they create, place, move or recolour it.
#pragma once

#include "framework/grid_bw_state.h"
#include "platform/core/component.h"

namespace framework {

class ChessGridBase;
class Pawn;

class PieceBase : public engine::Component {
public:
    GridBWState state = GridBWState::Null;
    Pawn* owner = nullptr;

    virtual ChessGridBase* ParentGrid() const { return parentGrid_; }
    virtual void SetParentGrid(ChessGridBase* grid) { parentGrid_ = grid; }
    // The piece has been placed at the start of the game.
    virtual void OnGameStart() {}
    // The piece has just been created on g for seat pieceOwner.
    virtual void OnCreated(ChessGridBase* g, Pawn* pieceOwner);
    virtual void SetState(GridBWState value) { state = value; }
    // The piece has moved.
    virtual void OnMove() {}
    // Shows or hides a territory cross tinted black or white (the stone piece).
    virtual void ShowCross(bool show, bool black);

private:
    ChessGridBase* parentGrid_ = nullptr;
};

}  // namespace framework
