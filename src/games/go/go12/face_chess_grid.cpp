/*
 * Takes a point's up direction from the stone on it, or from the base class while it is empty.
 */
#include "games/go/go12/face_chess_grid.h"

#include "framework/piece_base.h"
#include "platform/core/transform.h"

namespace games::go::go12 {

engine::Vec3 FaceChessGrid::WorldUp() const {
    framework::PieceBase* p = Piece();
    return p ? p->transform().up() : ChessGridBase::WorldUp();
}

}  // namespace games::go::go12
