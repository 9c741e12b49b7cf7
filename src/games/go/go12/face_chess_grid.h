// One point of the twelve-faced body: a cell with its face number, whose stone stands out of
// the body along the piece's own up direction.
#pragma once

#include "framework/chess_grid_base.h"

namespace games::go::go12 {

class FaceChessGrid : public framework::ChessGridBase {
public:
    int parentFace = 0;

    FaceChessGrid(engine::Vec3 position, framework::GridCoord coordinate,
                  framework::PieceBase* piece, int face)
        : ChessGridBase(position, coordinate, piece, nullptr), parentFace(face) {}

    engine::Vec3 WorldUp() const override;
    bool HasForwardDir() const override { return false; }
};

}  // namespace games::go::go12
