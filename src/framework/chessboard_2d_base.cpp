/*
 * Finds cells by coordinate and converts between coordinates and world points, using the virtual
 * size and spacing so derived boards can change both.
 */
#include "framework/chessboard_2d_base.h"

#include <cmath>

#include "platform/core/transform.h"

namespace framework {

ChessGridBase* Chessboard2DBase::operator[](GridCoord at) const {
    // A linear search: with duplicate coordinates the earliest added cell wins.
    for (const auto& grid : Grids())
        if (grid->coord == at) return grid.get();
    return nullptr;
}

bool Chessboard2DBase::InRange(GridCoord source, GridCoord min, GridCoord max) const {
    return min.x <= source.x && source.x <= max.x && min.y <= source.y && source.y <= max.y;
}

bool Chessboard2DBase::IsValid(GridCoord source) const {
    GridCoord size = Size();
    return 0 <= source.x && source.x < size.x && 0 <= source.y && source.y < size.y;
}

engine::Vec3 Chessboard2DBase::WorldPos(GridCoord at) const {
    engine::Vec2 spacing = GridWorldSize();
    // The board lies in the local XZ plane, so row y becomes local z.
    engine::Vec3 local(spacing.x * static_cast<float>(at.x), 0,
                       spacing.y * static_cast<float>(at.y));
    const engine::Transform* from = origin ? origin : chessboardTrans;
    return from ? from->transformPoint(local) : local;
}

GridCoord Chessboard2DBase::NearestCoord(engine::Vec3 world) const {
    engine::Vec2 spacing = GridWorldSize();
    const engine::Transform* from = origin ? origin : chessboardTrans;
    engine::Vec3 local = from ? from->inverseTransformPoint(world) : world;
    // Undoes WorldPos, so spacing must not be zero. With spacing 2, a local x of 3.1 gives 1.55
    // and rounds to column 2.
    return {static_cast<int>(std::lround(local.x / spacing.x)),
            static_cast<int>(std::lround(local.z / spacing.y))};
}

}  // namespace framework
