#include "games/chinese_chess/loop/board_copies.h"

#include <cassert>

#include "games/chinese_chess/loop/loop_ring.h"
#include "platform/core/math.h"

namespace games::chinese_chess::loop {
namespace {

constexpr float kBandLow = -22.0f;
constexpr float kBandHigh = 16.0f;
constexpr float kJump = 3.0f * kRows;

}  // namespace

std::optional<CopyPoint> resolveCopyPoint(int copy, int copies, GridCoord c) {
    assert(copies > 0 && copy >= 0 && copy < copies);
    if (!validColumn(c.x)) return std::nullopt;
    while (c.y < 0) {
        copy = (copy + 1) % copies;
        c.y += kRows;
    }
    while (c.y >= kRows) {
        copy = (copy - 1 + copies) % copies;
        c.y -= kRows;
    }
    return CopyPoint{copy, c};
}

std::optional<CopyPoint> pickCopyPoint(const std::vector<PlaneXZ>& copyOrigins, PlaneXZ world) {
    for (int i = 0; i < static_cast<int>(copyOrigins.size()); ++i) {
        int x = engine::math::roundToEven(world.x - copyOrigins[i].x);
        int y = engine::math::roundToEven(world.z - copyOrigins[i].z);
        if (validColumn(x) && y >= 0 && y < kRows) return CopyPoint{i, {x, y}};
    }
    return std::nullopt;
}

float scrolledCopyZ(float z, float delta) {
    z += delta;
    // Both tests in turn: a copy may leave the band at one end only, and the ring stays seamless.
    if (z < kBandLow) z += kJump;
    if (z > kBandHigh) z -= kJump;
    return z;
}

}  // namespace games::chinese_chess::loop
