#include "games/chinese_chess/loop/board_copies.h"

#include <cassert>

#include "games/chinese_chess/loop/loop_ring.h"
#include "platform/core/math.h"

namespace games::chinese_chess::loop {
namespace {

constexpr float kJump = 3.0f * kRows;
// The band is centred on the camera's view (z -3.5 to 20.5 at the widest zoom), so the copies
// always reach past both ends of it, wherever they have scrolled.
constexpr float kBandLow = -27.0f;
constexpr float kBandHigh = kBandLow + kJump;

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

float wrappedCopyZ(float z) {
    // The band is one jump long, so a copy that jumps lands inside it and stays there.
    if (z < kBandLow) return z + kJump;
    if (z >= kBandHigh) return z - kJump;
    return z;
}

float scrolledCopyZ(float z, float delta) {
    return wrappedCopyZ(z + delta);
}

}  // namespace games::chinese_chess::loop
