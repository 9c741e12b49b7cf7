// Which of the board points along a tap's ray the tap means. The four-seat games' boards cross,
// so from any view a ray may pass through one board to a half of the other that lies behind it:
// the tap means the nearest point where the seat to move can act (one of its pieces, a target
// of the piece it chose), else the nearest point, so that every piece and every target can be
// reached from every view.
#pragma once

#include <vector>

namespace framework {

template <class Point, class CanAct>
Point* PickAlongRay(const std::vector<Point*>& nearestFirst, CanAct canAct) {
    for (Point* p : nearestFirst)
        if (canAct(p)) return p;
    return nearestFirst.empty() ? nullptr : nearestFirst.front();
}

}  // namespace framework
