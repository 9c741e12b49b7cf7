// One tile of the looped Go board: a full square board whose opposite edges join, so each
// tile is a torus by itself; a point's neighbours wrap round and never leave its tile. The hole
// variant leaves out the points its template's BoardHoles lists: they get no cell.
#pragma once

#include <vector>

#include "framework/chessboard_2d_base.h"

namespace games::go::loop_go {

class BoardHoles;

class Loop_Go_BoardPart : public framework::Chessboard2DBase {
public:
    static constexpr const char* kPieceTemplate = "Loop_Go/Piece";

    framework::GridCoord boardCoord{0, 0};  // place in the tiling; names the tile's object

    Loop_Go_BoardPart() = default;
    Loop_Go_BoardPart(framework::GridCoord coord, engine::Transform* tile,
                      engine::Transform* originTrans, int size);

    // Makes one stone cell per valid point, x outer and y inner (needs the stone template).
    void BuildCells();

    framework::ChessGridBase* operator[](framework::GridCoord at) const override;
    // The four orthogonal neighbours, wrapping, in the order (-1,0), (0,-1), (0,+1), (+1,0).
    std::vector<framework::ChessGridBase*> Neighbors(const framework::ChessGridBase& cell) const;
    // The four diagonal neighbours, wrapping, in the order (-1,-1), (-1,+1), (+1,-1), (+1,+1).
    std::vector<framework::ChessGridBase*> BiasNeighbors(
        const framework::ChessGridBase& cell) const;
    std::vector<framework::ChessGridBase*> Cells() const;
    // Renames the tile's object after boardCoord.
    void NameObject() const;

private:
    std::vector<framework::ChessGridBase*> around(framework::GridCoord at,
                                                  const framework::GridCoord (&offsets)[4]) const;

    std::vector<framework::ChessGridBase*> index_;  // by y * size + x; null for holes
};

class Loop_Go_HoleBoardPart : public Loop_Go_BoardPart {
public:
    using Loop_Go_BoardPart::Loop_Go_BoardPart;

    bool IsValid(framework::GridCoord source) const override;

private:
    mutable BoardHoles* boardHoles_ = nullptr;
};

}  // namespace games::go::loop_go
