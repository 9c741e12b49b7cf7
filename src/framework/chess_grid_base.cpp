/*
 * Answers a cell's questions by asking its piece first and its board second, with fixed fallbacks
 * when both are missing. Colour is not stored here: it lives in the piece, so an empty cell reads
 * as Null. Pieces and boards are held by plain pointers and not owned.
 */
#include "framework/chess_grid_base.h"

#include "framework/chessboard_2d_base.h"
#include "framework/piece_base.h"
#include "platform/core/transform.h"

namespace framework {

ChessGridBase::ChessGridBase(engine::Vec3 localPosition, GridCoord coordinate, PieceBase* p,
                             Chessboard2DBase* parentBoard)
    : coord(coordinate), localPos(localPosition), piece_(p), parentBoard_(parentBoard) {
    if (p) p->transform().setLocalPosition(localPos);
}

GridBWState ChessGridBase::State() const {
    // Goes through the virtual getter, so a derived cell that overrides Piece() changes the colour
    // and position too.
    PieceBase* p = Piece();
    return p ? p->state : GridBWState::Null;
}

void ChessGridBase::SetState(GridBWState value) {
    PieceBase* p = Piece();
    // Skipping an equal value spares the piece a SetState call without a change.
    if (p && p->state != value) p->SetState(value);
}

// A piece that has moved off localPos takes the reported position with it.
engine::Vec3 ChessGridBase::WorldPos() const {
    if (PieceBase* p = Piece()) return p->transform().position();
    Chessboard2DBase* board = ParentBoard();
    return board && board->chessboardTrans ? board->chessboardTrans->transformPoint(localPos)
                                           : localPos;
}

engine::Vec3 ChessGridBase::WorldForward() const {
    Chessboard2DBase* board = ParentBoard();
    return board && board->chessboardTrans ? board->chessboardTrans->forward()
                                           : engine::math::kForward;
}

engine::Vec3 ChessGridBase::WorldUp() const {
    Chessboard2DBase* board = ParentBoard();
    return board && board->chessboardTrans ? board->chessboardTrans->up() : engine::math::kUp;
}

ChessGridBase* ChessGridBase::cellOnBoard(GridCoord at) const {
    Chessboard2DBase* board = ParentBoard();
    return board ? (*board)[at] : nullptr;
}

}  // namespace framework
