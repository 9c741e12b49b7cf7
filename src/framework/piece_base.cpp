/*
 * Default hooks of a piece: creation stores its grid and seat, and showing a cross does nothing.
 */
#include "framework/piece_base.h"

namespace framework {

void PieceBase::OnCreated(ChessGridBase* g, Pawn* pieceOwner) {
    SetParentGrid(g);
    owner = pieceOwner;
}

void PieceBase::ShowCross(bool, bool) {}

}  // namespace framework
