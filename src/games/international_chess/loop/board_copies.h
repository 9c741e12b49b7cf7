// The arithmetic of the ring's copies laid end to end: which copy answers a coordinate past
// either end, which copy a world point falls on, and how a scrolled copy jumps round.
#pragma once

#include <optional>
#include <vector>

#include "framework/cell_coord.h"

namespace games::international_chess::loop {

using framework::CellCoord;

struct CopyCell {
    int copy = 0;
    CellCoord coord;

    auto operator<=>(const CopyCell&) const = default;
};

// The cell copy `copy` of `copies` answers for a coordinate: rows below 0 continue into the next
// copy, rows past 13 into the previous one; nothing for a column off the board.
std::optional<CopyCell> resolveCopyCell(int copy, int copies, CellCoord c);

struct PlaneXZ {
    double x = 0;
    double z = 0;
};
// The cell under a world point (x, z) on the first copy, in order, whose 8 by 14 range holds the
// nearest column and row (halves rounding to even); `copyOrigins` are the copies' (x, z) origins.
std::optional<CopyCell> pickCopyCell(const std::vector<PlaneXZ>& copyOrigins, PlaneXZ world);

// A copy's z after moving by `delta`: leaving the band -12..30 (three copies long) at one end, it
// comes back in at the other.
float scrolledCopyZ(float z, float delta);

}  // namespace games::international_chess::loop
