// An integer board coordinate: column x and row y, as every Chinese chess board addresses points.
#pragma once

#include <compare>
#include <ostream>

namespace games::chinese_chess {

struct GridCoord {
    int x = 0;
    int y = 0;

    auto operator<=>(const GridCoord&) const = default;
    GridCoord operator+(GridCoord o) const { return {x + o.x, y + o.y}; }
};

inline std::ostream& operator<<(std::ostream& out, GridCoord c) {
    return out << '(' << c.x << ',' << c.y << ')';
}

}  // namespace games::chinese_chess
