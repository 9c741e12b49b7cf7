// The arithmetic of the looped board's copies laid end to end: which copy answers a coordinate
// past either end, which copy a world point falls on, and how a scrolled copy jumps round.
#pragma once

#include <optional>
#include <vector>

#include "games/chinese_chess/model/grid_coord.h"

namespace games::chinese_chess::loop {

struct CopyPoint {
    int copy = 0;
    GridCoord coord;

    auto operator<=>(const CopyPoint&) const = default;
};

// The point that copy `copy` of `copies` answers for a coordinate: rows below 0 continue into the
// next copy, rows past 17 into the previous one; nothing for a column off the board.
std::optional<CopyPoint> resolveCopyPoint(int copy, int copies, GridCoord c);

// The point under a world point (x, z) on the first copy, in order, whose 9 by 18 range holds the
// nearest column and row (halves rounding to even); `copyOrigins` are the copies' (x, z) origins.
struct PlaneXZ {
    double x = 0;
    double z = 0;
};
std::optional<CopyPoint> pickCopyPoint(const std::vector<PlaneXZ>& copyOrigins, PlaneXZ world);

// A z brought into the copies' band -27..27 by a jump of three lengths; the scene places its
// copies with it, so that copy i + 1 lies below copy i round the ring.
float wrappedCopyZ(float z);
// A copy's z after moving by `delta`: leaving the band it reappears three lengths on.
float scrolledCopyZ(float z, float delta);

}  // namespace games::chinese_chess::loop
