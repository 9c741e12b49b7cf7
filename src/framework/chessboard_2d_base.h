// A rectangular board: its transform, size, cell spacing and cell list. The games derive their
// boards and override the size, the spacing, the look-up (looped boards wrap) and the validity.
#pragma once

#include <memory>
#include <vector>

#include "framework/chess_grid_base.h"
#include "platform/core/math.h"

namespace engine {
class Transform;
}

namespace framework {

class Chessboard2DBase {
public:
    using GridList = std::vector<std::unique_ptr<ChessGridBase>>;

    engine::Transform* chessboardTrans = nullptr;  // parent of the pieces, source of the directions
    engine::Transform* origin = nullptr;           // cell positions are measured from it when set

    Chessboard2DBase() = default;
    Chessboard2DBase(engine::Transform* boardTrans, engine::Transform* originTrans)
        : chessboardTrans(boardTrans), origin(originTrans) {}
    virtual ~Chessboard2DBase() = default;
    Chessboard2DBase(const Chessboard2DBase&) = delete;
    Chessboard2DBase& operator=(const Chessboard2DBase&) = delete;

    virtual GridCoord Size() const { return size_; }
    virtual void SetSize(GridCoord size) { size_ = size; }
    virtual const GridList& Grids() const { return grids_; }
    // Cell spacing along x and y in the board's units.
    virtual engine::Vec2 GridWorldSize() const { return {1, 1}; }
    // The first cell of the list at that coordinate, or null.
    virtual ChessGridBase* operator[](GridCoord at) const;
    // min <= source <= max on both axes.
    virtual bool InRange(GridCoord source, GridCoord min, GridCoord max) const;
    // 0 <= source < Size on both axes.
    virtual bool IsValid(GridCoord source) const;

    // The world position of a coordinate, measured from origin (or the board transform).
    engine::Vec3 WorldPos(GridCoord at) const;
    // The coordinate whose WorldPos lies nearest to a world point on the board's plane, whether
    // or not the board has a cell there.
    GridCoord NearestCoord(engine::Vec3 world) const;

    // Appends a cell to the board's list and returns it.
    template <typename T>
    T* AddGrid(std::unique_ptr<T> grid) {
        T* raw = grid.get();
        grids_.push_back(std::move(grid));
        return raw;
    }

private:
    GridCoord size_{0, 0};
    GridList grids_;
};

}  // namespace framework
