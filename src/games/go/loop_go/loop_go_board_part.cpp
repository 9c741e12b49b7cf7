/*
 * Builds one square tile of stone cells and answers lookups by coordinate, with neighbours that
 * wrap round the edges. BuildCells must run first: it hands each cell to the base class's list and
 * keeps a plain pointer in index_, which operator[] and the neighbour searches read. IsValid
 * decides which points get a cell, so the hole variant changes the board by overriding that one
 * test.
 */
#include "games/go/loop_go/loop_go_board_part.h"

#include <string>

#include "games/go/loop_go/board_holes.h"
#include "games/go/stones/bw_piece.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::go::loop_go {

using framework::ChessGridBase;
using framework::GridCoord;

namespace {

constexpr GridCoord kOrthogonal[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
constexpr GridCoord kDiagonal[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// One addition or subtraction is enough because the offsets above move at most one step: with size
// 19, -1 becomes 18 and 19 becomes 0. A value more than one board length outside would stay out of
// range.
int wrap(int v, int size) {
    if (v < 0) return v + size;
    if (v >= size) return v - size;
    return v;
}

}  // namespace

Loop_Go_BoardPart::Loop_Go_BoardPart(GridCoord coord, engine::Transform* tile,
                                     engine::Transform* originTrans, int size)
    : Chessboard2DBase(tile, originTrans), boardCoord(coord) {
    SetSize({size, size});
}

void Loop_Go_BoardPart::BuildCells() {
    GridCoord size = Size();
    // Starts every slot as null, so a point skipped below reads as no cell in operator[].
    index_.assign(static_cast<std::size_t>(size.x * size.y), nullptr);
    engine::World& world = chessboardTrans->gameObject().world();
    auto& templates = world.service<engine::Templates>();
    engine::Vec3 originLocal = origin ? origin->localPosition() : engine::Vec3(0);
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // The virtual call reaches the hole variant's test because this runs after
            // construction; inside the base constructor it would not.
            if (!IsValid({x, y})) continue;
            engine::GameObject* stone = templates.instantiate(
                kPieceTemplate, &chessboardTrans->gameObject(), WorldPos({x, y}));
            auto* piece = stone ? stone->getComponent<BWPiece>() : nullptr;
            auto cell = std::make_unique<ChessGridBase>(originLocal + engine::Vec3(x, 0, y),
                                                        GridCoord{x, y}, piece, this);
            if (piece) piece->SetParentGrid(cell.get());
            // Row by row: (2, 3) on a 19-wide board lands in slot 3 * 19 + 2 = 59. AddGrid's
            // result is stored because cell is empty after the move.
            index_[static_cast<std::size_t>(y * size.x + x)] = AddGrid(std::move(cell));
        }
    }
}

ChessGridBase* Loop_Go_BoardPart::operator[](GridCoord at) const {
    GridCoord size = Size();
    if (index_.empty() || at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) return nullptr;
    return index_[static_cast<std::size_t>(at.y * size.x + at.x)];
}

std::vector<ChessGridBase*> Loop_Go_BoardPart::around(GridCoord at,
                                                      const GridCoord (&offsets)[4]) const {
    std::vector<ChessGridBase*> out;
    for (GridCoord d : offsets) {
        GridCoord n{wrap(at.x + d.x, Size().x), wrap(at.y + d.y, Size().y)};
        if (!IsValid(n)) continue;
        if (ChessGridBase* cell = (*this)[n]) out.push_back(cell);
    }
    return out;
}

std::vector<ChessGridBase*> Loop_Go_BoardPart::Neighbors(const ChessGridBase& cell) const {
    return around(cell.coord, kOrthogonal);
}

std::vector<ChessGridBase*> Loop_Go_BoardPart::BiasNeighbors(const ChessGridBase& cell) const {
    return around(cell.coord, kDiagonal);
}

std::vector<ChessGridBase*> Loop_Go_BoardPart::Cells() const {
    std::vector<ChessGridBase*> out;
    for (const auto& g : Grids()) out.push_back(g.get());
    return out;
}

void Loop_Go_BoardPart::NameObject() const {
    chessboardTrans->gameObject().setName("(" + std::to_string(boardCoord.x) + ", " +
                                          std::to_string(boardCoord.y) + ")");
}

bool Loop_Go_HoleBoardPart::IsValid(GridCoord source) const {
    if (!Loop_Go_BoardPart::IsValid(source)) return false;
    // The lookup is kept once it finds a component; while none is found it is repeated, and every
    // point the base test accepts is valid.
    if (!boardHoles_ && chessboardTrans)
        boardHoles_ = chessboardTrans->gameObject().getComponent<BoardHoles>();
    return !boardHoles_ ||
           !boardHoles_->Contains({static_cast<float>(source.x), static_cast<float>(source.y)});
}

}  // namespace games::go::loop_go
