// One point of the cubic lattice: a board cell without a parent board whose place is its
// integer (x, layer, z) coordinate; it stands where its stone stands, facing world up.
#pragma once

#include "framework/chess_grid_base.h"
#include "games/lattice/board/lattice_coord.h"

namespace games::lattice {

class ChessGrid3D : public framework::ChessGridBase {
public:
    // Hides the cell's 2D coordinate, which stays (0, 0) on a lattice point.
    LatticeCoord coord;

    ChessGrid3D(engine::Vec3 localPosition, LatticeCoord coordinate, framework::PieceBase* p)
        : ChessGridBase(localPosition, {0, 0}, p, nullptr), coord(coordinate) {}
};

}  // namespace games::lattice
