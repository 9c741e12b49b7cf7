/*
 * Maps coordinates and world points onto the stacked copies of the ring and wraps a scrolling
 * copy, with no state of its own: callers pass in the copy count, origins and positions.
 */
#include "games/international_chess/loop/board_copies.h"

#include <cassert>

#include "games/international_chess/loop/loop_ring.h"
#include "platform/core/math.h"

namespace games::international_chess::loop {
namespace {

constexpr float kJump = 3.0f * kRows;
constexpr float kBandLow = -12.0f;
constexpr float kBandHigh = kBandLow + kJump;

}  // namespace

std::optional<CopyCell> resolveCopyCell(int copy, int copies, CellCoord c) {
    assert(copies > 0 && copy >= 0 && copy < copies);
    if (c.x < 0 || c.x >= kColumns) return std::nullopt;
    // Row -1 on copy 2 of 3 becomes row 13 on copy 0. The loop also handles coordinates several
    // boards away.
    while (c.y < 0) {
        copy = (copy + 1) % copies;
        c.y += kRows;
    }
    while (c.y >= kRows) {
        copy = (copy - 1 + copies) % copies;
        c.y -= kRows;
    }
    return CopyCell{copy, c};
}

std::optional<CopyCell> pickCopyCell(const std::vector<PlaneXZ>& copyOrigins, PlaneXZ world) {
    for (int i = 0; i < static_cast<int>(copyOrigins.size()); ++i) {
        int x = engine::math::roundToEven(world.x - copyOrigins[static_cast<std::size_t>(i)].x);
        int y = engine::math::roundToEven(world.z - copyOrigins[static_cast<std::size_t>(i)].z);
        if (onBoard(x, y)) return CopyCell{i, {x, y}};
    }
    return std::nullopt;
}

// Only one jump of 42 is applied, so a step must be shorter than that: -11.5 moved by -1 gives
// 29.5.
float scrolledCopyZ(float z, float delta) {
    z += delta;
    // The band is one jump long, so a copy that jumps lands inside it and stays there.
    if (z < kBandLow) return z + kJump;
    if (z >= kBandHigh) return z - kJump;
    return z;
}

}  // namespace games::international_chess::loop
