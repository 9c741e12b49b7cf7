// An integer board coordinate that orders and compares as a value, so that it can key the maps
// of opening layouts: column x and row y.
#pragma once

#include <compare>
#include <ostream>

namespace framework {

struct CellCoord {
    int x = 0;
    int y = 0;

    auto operator<=>(const CellCoord&) const = default;
    CellCoord operator+(CellCoord o) const { return {x + o.x, y + o.y}; }
};

inline std::ostream& operator<<(std::ostream& out, CellCoord c) {
    return out << '(' << c.x << ',' << c.y << ')';
}

}  // namespace framework
